#include "ReportPrint.h"

#include "BooksParser.h"
#include "FunctionM.h"
#include "LayoutEngine.h"
#include "PageStyle.h"
#include "PrintJob.h"

#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ReportPrint {

namespace {

// The ledgers' page: the same head and foot lines and lines per page.
const QString kHeadFoot = QStringLiteral("20;20;20;20");
const QString kPageLines = QStringLiteral("37;37");
const QString kFontSize = QStringLiteral("10");
constexpr qint64 kTableShift = 30;
// Where the header puts the company name, right of the seventh column (as the ledger's).
constexpr qint64 kCompanyNameOffset = 130;
constexpr size_t kCompanyColumn = 6;
const QColor kAlarm(204, 0, 0);
// The narrowest column the engine's "R" keeps inside its rules.
constexpr int kRightAlignedWidth = 11;

// The columns that go on paper, by their place in the report.
std::vector<size_t> printedColumns(const ledger::Report& report) {
    std::vector<size_t> out;
    for (size_t j = 0; j < report.columns.size(); ++j)
        if (report.columns[j].printWidth > 0)
            out.push_back(j);
    return out;
}

void openTable(Canvas& g, const ledger::Report& report, const std::vector<size_t>& columns) {
    QStringList widths, headings, alignments;
    for (size_t j : columns) {
        const ledger::ReportColumn& c = report.columns[j];
        widths << QString::number(c.printWidth);
        headings << c.heading;
        // The engine right-aligns against 80 units from the column's left rule: a
        // narrower column (a line number) starts its text at the rule instead.
        const bool right = c.align == ledger::ColumnAlign::Right && c.printWidth >= kRightAlignedWidth;
        alignments << (right ? QStringLiteral("R") : QStringLiteral("L"));
    }
    FunctionM::OpenPrint(g, 0, 0, kHeadFoot, kPageLines, widths.join(QLatin1Char(';')),
                         headings.join(QLatin1Char('\t')), alignments.join(QLatin1Char(';')),
                         FunctionM::BodyFontName(), kFontSize);
}

// A cell as the page prints it: amounts "-,#", numbers plain, texts as shown.
QString printed(const ledger::ReportColumn& column, const ledger::ReportCell& cell) {
    if (!cell.value)
        return cell.shownText();
    return column.kind == ledger::ColumnKind::Amount ? ledger::FormatYen(*cell.value)
                                                     : QString::number(*cell.value);
}

// A rule across the table under line n of the current page.
void ruleUnderLine(Canvas& g, qint64 n) {
    using namespace FunctionM;
    const qint64 y = lPrintData[7] + lPrintData[4] * n;
    OutPlotP(g, lPrintData[6], y, lPrintData[8], y);
}

bool isTotals(ledger::RowKind kind) {
    return kind == ledger::RowKind::Subtotal || kind == ledger::RowKind::Total;
}

void headerAndFooter(Canvas& g, const ledger::Report& report) {
    if (!report.monthText.isEmpty())
        PrintJob::HeardFootPrint(g, 0, 0, report.title, report.monthText);
    else
        PrintJob::HeaderFooterPrint(g, report.title, report.periodText);
}

} // namespace

namespace {

// The sums a 頁繰越 row carries: every amount column's lines since the last
// totals, and a running balance's last figure.
struct Carried {
    std::vector<qint64> sums;
    std::vector<QString> last;
};

int printReport(Canvas& g, const ledger::Report& report) {
    using namespace FunctionM;
    const std::vector<size_t> columns = printedColumns(report);
    openTable(g, report, columns);
    auto add = [&](const QStringList& cells) {
        AddPrint(g, cells.join(QLatin1Char('\t')));
        // Each page's header is drawn with its first row.
        if (lPageLineNumber[1] == 2)
            headerAndFooter(g, report);
    };
    std::vector<const ledger::ReportRow*> rows;
    for (const ledger::ReportRow& row : report.rows)
        if (!row.csvOnly)
            rows.push_back(&row);
    // The 頁繰越 label stands in the first text column on paper.
    size_t labelColumn = columns.size();
    for (size_t i = 0; i < columns.size() && labelColumn == columns.size(); ++i)
        if (report.columns[columns[i]].kind == ledger::ColumnKind::Text)
            labelColumn = i;
    const bool carry = PageStyle::Current().options.pageCarry && labelColumn < columns.size();
    Carried carried{std::vector<qint64>(columns.size(), 0), std::vector<QString>(columns.size())};
    auto carriedRow = [&](const QString& label) {
        QStringList cells;
        for (size_t i = 0; i < columns.size(); ++i) {
            const ledger::ReportColumn& c = report.columns[columns[i]];
            if (i == labelColumn)
                cells << label;
            else if (c.running)
                cells << carried.last[i];
            else if (c.kind == ledger::ColumnKind::Amount)
                cells << ledger::FormatYen(carried.sums[i]);
            else
                cells << QString();
        }
        return cells;
    };

    QStringList cells;
    bool inTotals = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        const ledger::ReportRow& row = *rows[r];
        if (carry && rows.size() - r > 1 && LinesLeftOnPage() == 1) {
            ruleUnderLine(g, lPageLineNumber[1]);
            // The label without the ledger's indent: a report's text column may be narrow.
            add(carriedRow(PrintJob::CarriedToNextLabel().trimmed()));
            add(carriedRow(PrintJob::CarriedFromPreviousLabel().trimmed()));
            ruleUnderLine(g, lPageLineNumber[1]);
        }
        // A run of totals is set apart by a rule, as the ledger's 当月合計.
        const bool totals = isTotals(row.kind);
        if (totals && !inTotals)
            ruleUnderLine(g, lPageLineNumber[1]);
        // The lines after a run of totals (the next month's) are summed afresh.
        if (!totals && inTotals)
            std::fill(carried.sums.begin(), carried.sums.end(), 0);
        inTotals = totals;
        cells.clear();
        for (size_t i = 0; i < columns.size(); ++i) {
            const size_t j = columns[i];
            cells << (j < row.cells.size() ? printed(report.columns[j], row.cells[j]) : QString());
            if (j >= row.cells.size() || !row.cells[j].value)
                continue;
            if (row.kind == ledger::RowKind::Line && report.columns[j].kind == ledger::ColumnKind::Amount)
                carried.sums[i] = ledger::AddYen(carried.sums[i], *row.cells[j].value);
            if (!totals)
                carried.last[i] = cells.back();
        }
        add(cells);
    }
    ListPrint(g, lPageLineNumber[1]);
    // Under the last frame, so that no rule or header of a page break takes the colour.
    qint64 line = lPageLineNumber[1] + 1;
    for (const QString& alarm : report.alarms) {
        if (alarm.isEmpty())
            continue;
        g.setColor(kAlarm);
        OutPrintP(g, lPrintData[6], lPrintData[7] + lPrintData[4] * line++, alarm, QStringLiteral("L"));
        g.setColor(Qt::black);
    }
    return static_cast<int>(lPageLineNumber[0]);
}

} // namespace

int Print(Canvas& g, const ledger::Report& report) {
    PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
    // The report's pages are numbered by themselves, counted by laying them out once.
    const bool counted = PageStyle::Current().options.pageNumbers && !numbering.byJob;
    if (counted)
        numbering = {0, PrintJob::CountPages(g, [&](Canvas& dry) { printReport(dry, report); }), false};
    const int pages = printReport(g, report);
    if (counted)
        numbering = {};
    FunctionM::gScreenX = 0;
    FunctionM::gScreenY = 0;
    return pages;
}

QSizeF LayoutExtent(Canvas& g, const ledger::Report& report) {
    // The foot sits where the ledgers' does.
    const double height = PrintJob::LayoutExtent(g).height();
    const std::vector<size_t> columns = printedColumns(report);
    openTable(g, report, columns);
    const qint64 table = FunctionM::lSegmentSize[FunctionM::lSegmentNumber];
    if (PageStyle::Current().options.fillPage) {
        // Header and foot keep inside the table's width; the page's height is filled.
        FunctionM::gScreenX = FunctionM::gScreenY = 0;
        return {static_cast<double>(table), 0};
    }
    const qint64 companyAt = kTableShift + FunctionM::lSegmentSize[kCompanyColumn] + kCompanyNameOffset;
    FunctionM::gScreenX = FunctionM::gScreenY = 0;
    g.setFont(QStringLiteral("ＤＦ隷書体"), 14, false);
    const double right =
        std::max<double>(table + 2 * kTableShift, companyAt + g.textWidth(PrintJob::RoomForTheCompany()));
    return {std::ceil(right), height};
}

} // namespace ReportPrint

namespace {

bool paintReport(QPagedPaintDevice& device, int resolution, const QRectF& area,
                 const ledger::Report& report) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter starts at the printable area's top left; work in points.
    const QRectF drawn = DrawingArea(device.pageLayout().fullRect(QPageLayout::Point), area);
    QPainterCanvas probe(painter, drawn.width(), drawn.height());
    const double scale = FitScale(drawn.size(), ReportPrint::LayoutExtent(probe, report));
    PlaceOnPage(painter, resolution, drawn, scale);
    QPainterCanvas canvas(painter, drawn.width() / scale, drawn.height() / scale);
    canvas.setColor(Qt::black);
    canvas.onNextPage = [&device] { return device.newPage(); };
    ReportPrint::Print(canvas, report);
    painter.end();
    return true;
}

} // namespace

QString ReportDocumentName(const ledger::Report& report) {
    return DocumentName(report.title,
                        report.monthText.isEmpty() ? report.periodText : report.monthText.left(8));
}

bool PrintReportToPrinter(QPrinter& printer, const ledger::Report& report) {
    return paintReport(printer, printer.resolution(), printer.pageLayout().paintRect(QPageLayout::Point),
                       report);
}

bool PrintReportToPdf(const QString& file, const ledger::Report& report, const QString& printSettings,
                      QString* error) {
    return WritePdf(
        file, ReportDocumentName(report), printSettings,
        [&](QPagedPaintDevice& device, int resolution, const QRectF& area) {
            return paintReport(device, resolution, area, report);
        },
        error);
}
