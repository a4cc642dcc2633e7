/*
 * Runs the window's print job into a PDF from the command line. The --mode text chooses what is
 * printed, and the month is loaded once into a LedgerPrintRequest. For the account mode, the
 * account's ledger is built beforehand and the request points to it. PrintLedgerToPdf writes the
 * file, the count of printed accounts decides the message on standard error, and the exit status
 * comes from the unreadable files.
 */
#include "Modes.h"

#include "Canvas.h"
#include "CommandLineContext.h"
#include "Ledger.h"
#include "PrintJob.h"

#include <optional>

namespace {

PrintMode ParsePrintMode(const QString& text) {
    // No --mode gives Moving, and any text other than the three names is refused with the usage
    // status.
    if (text.isEmpty() || text == QLatin1String("moving"))
        return PrintMode::Moving;
    if (text == QLatin1String("all"))
        return PrintMode::All;
    if (text == QLatin1String("account"))
        return PrintMode::Displayed;
    throw CommandLineError{
        kExitUsage,
        QStringLiteral("--mode には moving, all, account のいずれかを指定してください: %1").arg(text), true};
}

} // namespace

// The window's print job into a PDF, with the saved page setup.
int RunPdfMode(CommandLineContext& cx) {
    const QString file = cx.args.value(QStringLiteral("pdf"));
    const QString account = cx.args.value(QStringLiteral("account"));
    const PrintMode mode = ParsePrintMode(cx.args.value(QStringLiteral("mode")));
    if (mode == PrintMode::Displayed && account.isEmpty())
        throw CommandLineError{kExitUsage, QStringLiteral("--mode account には --account が必要です"), true};
    if (mode != PrintMode::Displayed && !account.isEmpty())
        throw CommandLineError{kExitUsage, QStringLiteral("--account は --mode account と一緒に指定します"),
                               true};
    const QString month = cx.monthLabel();
    cx.checkOutputTarget(file);
    const QString basic = cx.dataFolder();
    const ledger::Chart& chart = cx.chart();

    // The month is read once, for the displayed account and the walk alike.
    LedgerPrintRequest request;
    request.books = ledger::ParsedMonth::Load(basic, month);
    StopIfChanged(*request.books);
    request.walk = chart.Walk();
    // shown stays in this stack frame through PrintLedgerToPdf, because request.shownLedger holds
    // only its address.
    std::optional<ledger::AccountLedger> shown;
    if (mode == PrintMode::Displayed) {
        shown = ledger::BuildAccountLedger(*request.books, account, cx.accountColor(account));
        request.shownAccount = account;
        request.shownLedger = &*shown;
    }

    const QString settings = cx.pageSetup();
    InstallFontSubstitutions();
    int printed = 0;
    QString error;
    if (!PrintLedgerToPdf(file, request, mode, settings, {}, &printed, &error))
        throw CommandLineError{kExitFailed,
                               QStringLiteral("PDF を書き出せませんでした: %1 (%2)").arg(file, error)};
    // With zero accounts printed, the message says no PDF was made; otherwise it gives the count
    // and the file.
    if (printed == 0)
        Complain(QStringLiteral("印刷する科目がありません。PDF は作られていません。"));
    else
        Complain(QStringLiteral("%1 科目を印刷しました: %2").arg(printed).arg(file));
    return ReportUnreadable(*request.books);
}
