// The fiscal year's 月次推移表 as CSV on standard output, or on paper into a
// PDF with the chart of every account that moved.
#include "Modes.h"

#include "CommandLineContext.h"
#include "Month.h"
#include "PrintedModes.h"
#include "Report.h"
#include "Trend.h"

#include <algorithm>

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw CommandLineError{kExitUsage, message, true};
}

} // namespace

int RunTrendMode(CommandLineContext& cx) {
    const QString yearText = cx.args.value(QStringLiteral("year"));
    const std::optional<int> year = ledger::ParseFiscalYear(yearText);
    if (!year)
        refuse(ledger::BadFiscalYearMessage(yearText));
    const QString of = cx.args.value(QStringLiteral("of"));
    if (!of.isEmpty() && of != QLatin1String("balance") && of != QLatin1String("movement"))
        refuse(QStringLiteral("--of は balance (残高) か movement (発生額) です: %1").arg(of));
    const ledger::TrendForm form =
        of == QLatin1String("movement") ? ledger::TrendForm::Movement : ledger::TrendForm::Balance;
    const QString pdf = cx.args.value(QStringLiteral("pdf"));
    // The encoding is a CSV's: a printed trend has none to choose.
    if (!pdf.isEmpty() && cx.args.has(QStringLiteral("encoding")))
        refuse(QStringLiteral("--encoding は --trend --pdf と一緒には使えません (CSV の文字コードです)"));
    if (!pdf.isEmpty())
        cx.checkOutputTarget(pdf);

    const ledger::Trend trend = ledger::LoadTrend(cx.dataFolder(), *year, cx.chart());
    StopIfChanged(trend.unreadableFiles);
    if (pdf.isEmpty()) {
        TextOutput out(cx);
        ledger::WriteCsv(ledger::TrendReport(trend, form), [&out](const QString& line) { out.write(line); });
        out.finish();
    } else {
        PrintTrendPdf(cx, pdf, trend, form);
    }
    // Figures beyond 64 bits are written stopped at the end of the range, and said.
    return std::max(ReportUnreadable(trend.unreadableFiles), ReportSumsBeyondRange(trend.fits));
}
