// The month views, the period ledger, the archive and the search as rows of
// the mode table: each hands its checked arguments to its command.
#include "Modes.h"

#include "ArchiveCommand.h"
#include "BooksCheckCommand.h"
#include "Canvas.h"
#include "CommandLineContext.h"
#include "PeriodCommand.h"
#include "SearchCommand.h"
#include "SlipCommand.h"
#include "TrialBalanceCommand.h"

namespace {
QString value(CommandLineContext& cx, const char* name) {
    return cx.args.value(QString::fromLatin1(name));
}
} // namespace

int RunTrialBalanceMode(CommandLineContext& cx) {
    const QString month = cx.monthLabel();
    const QString pdf = value(cx, "pdf");
    if (!pdf.isEmpty()) {
        cx.checkOutputTarget(pdf);
        InstallFontSubstitutions();
    }
    return RunTrialBalance(cx.dataFolder(), month, pdf);
}

int RunBooksCheckMode(CommandLineContext& cx) {
    if (cx.args.has(QStringLiteral("month")))
        cx.monthLabel(); // the month's range is checked like every month's
    return RunBooksCheck(cx.dataFolder(), value(cx, "month"), value(cx, "from"), value(cx, "to"));
}

int RunSlipMode(CommandLineContext& cx) {
    return RunSlip(cx.dataFolder(), cx.monthLabel(), value(cx, "slip"));
}

int RunPeriodLedgerMode(CommandLineContext& cx) {
    return RunPeriodLedger(cx.dataFolder(), {value(cx, "from"), value(cx, "to"), value(cx, "account"),
                                             value(cx, "encoding"), true, false});
}

int RunArchiveMode(CommandLineContext& cx) {
    const QString folder = value(cx, "archive");
    cx.checkOutputTarget(folder);
    InstallFontSubstitutions();
    return RunArchive(cx.dataFolder(), folder, value(cx, "year"), cx.args.has(QStringLiteral("force")),
                      value(cx, "encoding"));
}

int RunSearchMode(CommandLineContext& cx) {
    SearchArguments a;
    a.from = value(cx, "from");
    a.to = value(cx, "to");
    a.min = value(cx, "min");
    a.max = value(cx, "max");
    a.accountGiven = cx.args.has(QStringLiteral("account"));
    a.account = value(cx, "account");
    a.texts = cx.args.values(QStringLiteral("text"));
    return RunSearch(cx.dataFolder(), a);
}
