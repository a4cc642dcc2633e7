// 決算書 on the command line: the 貸借対照表, the 損益計算書 and the 科目区分
// they are made from. The figures are written even when something does not
// agree or is not settled; the reason goes to standard error with status 1.
#include "Modes.h"

#include "AccountClasses.h"
#include "CommandLineContext.h"
#include "Month.h"
#include "PrintedModes.h"
#include "Statements.h"

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw CommandLineError{kExitUsage, message, true};
}

// The classes in force: --classes FILE instead of the user's settings.
ledger::Classification classesInForce(CommandLineContext& cx) {
    ledger::ConfirmedClasses confirmed;
    if (cx.args.has(QStringLiteral("classes"))) {
        const QString path = cx.args.value(QStringLiteral("classes"));
        const ledger::ClassesFile file = ledger::ReadClassesFile(path);
        if (!file.error.isEmpty())
            refuse(QStringLiteral("科目区分のファイルを使えません: %1: %2").arg(path, file.error));
        confirmed = file.classes;
    } else {
        confirmed = ledger::SavedClasses(cx.dataFolder());
    }
    return ledger::Classify(cx.chart().Accounts(), confirmed);
}

// Says on standard error what the reader must know, every account named;
// kExitFailed when there is anything.
int reportAlarms(const ledger::Statement& statement) {
    const QStringList alarms = ledger::StatementAlarms(statement, true);
    for (const QString& alarm : alarms)
        Complain(alarm);
    return alarms.isEmpty() ? kExitOk : kExitFailed;
}

int writeStatement(CommandLineContext& cx, const ledger::Statement& statement) {
    // A month rewritten while it was read gives neither the old nor the new
    // figures: nothing is written.
    StopIfChanged(statement.unreadableFiles);
    if (statement.compared && !statement.previousBooks)
        Complain(QStringLiteral("前期の帳簿がないため、前期の欄は空です"));
    const QString pdf = cx.args.value(QStringLiteral("pdf"));
    if (!pdf.isEmpty()) {
        PrintStatementPdf(cx, pdf, statement);
        return reportAlarms(statement);
    }
    const ledger::Report report = ledger::StatementReport(statement);
    TextOutput out(cx);
    ledger::WriteCsv(report, [&out](const QString& line) { out.write(line); });
    out.finish();
    return reportAlarms(statement);
}

} // namespace

int RunBalanceSheetMode(CommandLineContext& cx) {
    const ledger::Month month = cx.month();
    const bool compare = cx.args.has(QStringLiteral("compare"));
    const ledger::Classification classes = classesInForce(cx);
    if (const QString pdf = cx.args.value(QStringLiteral("pdf")); !pdf.isEmpty())
        cx.checkOutputTarget(pdf);
    const ledger::StatementBooks books =
        ledger::LoadStatementBooks(cx.dataFolder(), cx.chart(), month, compare);
    return writeStatement(cx, ledger::BuildBalanceSheet(books, classes, month));
}

int RunIncomeStatementMode(CommandLineContext& cx) {
    const ledger::Month to = cx.month();
    ledger::Month from{to.fiscalYear(), 4};
    if (cx.args.has(QStringLiteral("from"))) {
        from = cx.month(QStringLiteral("from"));
        if (from > to)
            refuse(QStringLiteral("--from の月が --month の月より後です: %1 〜 %2")
                       .arg(from.argument(), to.argument()));
        if (from.fiscalYear() != to.fiscalYear())
            refuse(QStringLiteral("--from と --month は同じ年度 (4月〜翌年3月) の月にしてください: %1 〜 %2")
                       .arg(from.argument(), to.argument()));
    }
    const bool compare = cx.args.has(QStringLiteral("compare"));
    const ledger::Classification classes = classesInForce(cx);
    if (const QString pdf = cx.args.value(QStringLiteral("pdf")); !pdf.isEmpty())
        cx.checkOutputTarget(pdf);
    const ledger::StatementBooks books = ledger::LoadStatementBooks(cx.dataFolder(), cx.chart(), to, compare);
    return writeStatement(cx, ledger::BuildIncomeStatement(books, classes, from, to));
}

int RunClassesExportMode(CommandLineContext& cx) {
    const QString path =
        cx.args.has(QStringLiteral("out")) ? cx.args.value(QStringLiteral("out")) : QStringLiteral("-");
    const ledger::Classification classes =
        ledger::Classify(cx.chart().Accounts(), ledger::SavedClasses(cx.dataFolder()));
    TextOutput out(cx, path);
    out.write(ledger::ClassesCsv(classes));
    out.finish();
    const QStringList messages = ledger::UnsettledMessages(classes);
    for (const QString& m : messages)
        Complain(m);
    return messages.isEmpty() ? kExitOk : kExitFailed;
}
