#include "Modes.h"

#include "Canvas.h"
#include "CommandLineContext.h"
#include "Grobal.h"
#include "Ledger.h"
#include "PrintJob.h"

namespace {

PrintMode ParsePrintMode(const QString& text) {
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

    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(Grobal::kRecordRows, Grobal::kRecordFields);
    ledger::LedgerTotals totals;
    // The month is read once, for the displayed account and the walk alike.
    const auto books = ledger::ParsedMonth::Load(basic, month);
    StopIfChanged(*books);
    if (mode == PrintMode::Displayed)
        ledger::BuildLedger(*books, account, cx.accountColor(account), cell, records, totals);

    PrintSource source;
    source.basicPath = basic;
    source.monthText = month;
    source.displayedAccount = account;
    source.displayedCell = &cell;
    source.displayedTotals = totals;
    source.ButtonName = &chart.names();
    source.ButtonColor = &chart.colors();
    source.ColCount = ledger::kChartColumnsShown;
    source.RowCount = ledger::kChartRowsShown;
    source.BadName = ledger::BadName();
    source.divisionIndex = 0;
    source.divisionName = QStringLiteral("全体");
    source.month = books;

    const QString settings = cx.pageSetup();
    InstallFontSubstitutions();
    int printed = 0;
    QString error;
    if (!PrintLedgerToPdf(file, source, mode, settings, {}, &printed, &error))
        throw CommandLineError{kExitFailed,
                               QStringLiteral("PDF を書き出せませんでした: %1 (%2)").arg(file, error)};
    if (printed == 0)
        Complain(QStringLiteral("印刷する科目がありません。PDF は作られていません。"));
    else
        Complain(QStringLiteral("%1 科目を印刷しました: %2").arg(printed).arg(file));
    return ReportUnreadable(*books);
}
