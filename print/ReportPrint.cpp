#include "ReportPrint.h"

#include "BooksParser.h"
#include "FunctionM.h"
#include "LayoutEngine.h"
#include "PageStyle.h"
#include "PdfPainter.h"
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
constexpr qint64 kCompanyColumnsAtSeventh = 9;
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
        headings << c.shownPrintHeading();
        // The engine right-aligns against 80 units from the column's left rule: a
        // narrower column (a line number) starts its text at the rule instead.
        const bool right = c.align == ledger::ColumnAlign::Right && c.printWidth >= kRightAlignedWidth;
        alignments << (right                                    ? QStringLiteral("R")
                       : c.align == ledger::ColumnAlign::Center ? QStringLiteral("M")
                                                                : QStringLiteral("L"));
    }
    FunctionM::OpenPrint(g, 0, 0, kHeadFoot, kPageLines, widths.join(QLatin1Char(';')),
                         headings.join(QLatin1Char('\t')), alignments.join(QLatin1Char(';')),
                         FunctionM::BodyFontName(), kFontSize);
}

// A cell as the page prints it: amounts "-,#" (or the books' own text, without
// the grid's padding), numbers plain, texts as shown, account names spaced out
// where the column asks for it.
QString printed(const ledger::ReportColumn& column, const ledger::ReportCell& cell) {
    if (!cell.paper.isEmpty())
        return cell.paper;
    if (!cell.value)
        return column.spreadOnPaper ? PrintJob::SetKamoku(cell.shownText()) : cell.shownText();
    if (column.kind != ledger::ColumnKind::Amount)
        return QString::number(*cell.value);
    return cell.text.isEmpty() ? ledger::FormatYen(*cell.value) : FunctionM::TrimSpaces(cell.text);
}

bool isTotals(ledger::RowKind kind) {
    return kind == ledger::RowKind::Subtotal || kind == ledger::RowKind::Total;
}

// Where the header's company block starts (before the engine's shift): right
// of the seventh column as on the ledgers, or, for a table wider than the
// trial balance's nine columns (a period's report), so that the name ends at
// the table's right end.
qint64 companyOffset(Canvas& g) {
    using namespace FunctionM;
    if (lSegmentNumber <= kCompanyColumnsAtSeventh)
        return lSegmentSize[kCompanyColumn];
    g.setFont(QStringLiteral("ＤＦ隷書体"), 14, false);
    return lSegmentSize[lSegmentNumber] - kCompanyNameOffset -
           static_cast<qint64>(std::ceil(g.textWidth(PrintJob::CompanyName())));
}

// A thin rule under line n of the page (between a journal's slips).
void ruleUnderLine(Canvas& g, qint64 n) {
    using namespace FunctionM;
    const qint64 y = lPrintData[7] + lPrintData[4] * n;
    OutPlotP(g, lPrintData[6], y, lPrintData[8], y);
}

// Rows of the group that starts at row i, as the paper prints them.
qint64 groupLength(const ledger::Report& report, size_t i) {
    const int group = report.rows[i].group;
    qint64 n = 0;
    for (; i < report.rows.size() && report.rows[i].group == group; ++i)
        n += !report.rows[i].csvOnly && report.rows[i].onPaper;
    return n;
}

} // namespace

void HeaderAndFooter(Canvas& g, const ledger::Report& report) {
    const QString& title = report.heading.isEmpty() ? report.title : report.heading;
    if (FunctionM::lSegmentNumber > kCompanyColumnsAtSeventh)
        PrintJob::HeaderFooterPrint(g, title, report.periodText, companyOffset(g));
    else if (!report.monthText.isEmpty())
        PrintJob::HeardFootPrint(g, 0, 0, title, report.monthText);
    else
        PrintJob::HeaderFooterPrint(g, title, report.periodText);
}

double FootTop(Canvas& g) {
    if (PageStyle::Current().options.fillPage) {
        // The foot stands on the paper's foot, as the Latin name's baseline does.
        g.setFont(QStringLiteral("ＤＦ隷書体"), 14, false);
        return g.height() - std::ceil(g.textHeight() - g.textAscent()) - 1 - g.textAscent();
    }
    // The foot's text ends the layout: its top is a line's height above.
    const double bottom = PrintJob::LayoutExtent(g).height();
    return bottom - g.textHeight();
}

namespace {

// The sums a 頁繰越 row carries: every amount column's lines since the last
// totals, and a running balance's last figure.
struct Carried {
    std::vector<qint64> sums;
    std::vector<QString> last;
};

int printReport(Canvas& g, const ledger::Report& report, std::vector<int>* rowPages = nullptr) {
    using namespace FunctionM;
    const std::vector<size_t> columns = printedColumns(report);
    openTable(g, report, columns);
    auto add = [&](const QStringList& cells) {
        AddPrint(g, cells);
        // Each page's header is drawn with its first row.
        if (lPageLineNumber[1] == 2)
            HeaderAndFooter(g, report);
    };
    std::vector<size_t> rows;
    if (rowPages)
        rowPages->assign(report.rows.size(), 0);
    for (size_t i = 0; i < report.rows.size(); ++i)
        if (!report.rows[i].csvOnly && report.rows[i].onPaper)
            rows.push_back(i);
    // The 頁繰越 label stands where the totals' captions do (a ledger's 摘要),
    // or in the first text column on paper.
    size_t labelColumn = columns.size();
    if (const auto totals = std::find_if(report.rows.begin(), report.rows.end(),
                                         [](const ledger::ReportRow& row) { return isTotals(row.kind); });
        totals != report.rows.end())
        for (size_t i = 0; i < columns.size() && labelColumn == columns.size(); ++i)
            if (columns[i] < totals->cells.size() && !totals->cells[columns[i]].value &&
                !totals->cells[columns[i]].text.isEmpty())
                labelColumn = i;
    for (size_t i = 0; i < columns.size() && labelColumn == columns.size(); ++i)
        if (report.columns[columns[i]].kind == ledger::ColumnKind::Text)
            labelColumn = i;
    // A ledger's label is indented inside its 摘要 as the month ledger's is.
    const auto carryLabel = [&](const QString& ledgerLabel) {
        return report.ruleEachTotal ? ledgerLabel : ledgerLabel.trimmed();
    };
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
    int group = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t at = rows[r];
        const ledger::ReportRow& row = report.rows[at];
        const bool groupStarts = row.group > 0 && row.group != group;
        if (groupStarts) {
            // A group (a slip's lines) that fits on a page is not split: the
            // page is left blank to its foot and the group starts the next.
            // With 頁繰越 the page's last line is the 次頁へ繰越 row's and a
            // later page's first body line the 前頁より繰越 row's.
            const qint64 length = groupLength(report, at);
            const qint64 carryLines = carry && static_cast<qint64>(rows.size() - r) > length ? 1 : 0;
            const qint64 room = LinesLeftOnPage() - carryLines;
            const qint64 laterPage = lMaxPage[1] - 1 - (carry ? 1 : 0) - carryLines;
            if (length > room && length <= laterPage && lPageLineNumber[1] > 1)
                for (qint64 k = 0; k < room; ++k)
                    AddPrint(g, QStringList());
            // A thin rule between groups.
            else if (lPageLineNumber[1] > 1 && group > 0)
                ruleUnderLine(g, lPageLineNumber[1]);
        }
        const bool continues = row.group > 0 && row.group == group;
        group = row.group;
        if (carry && rows.size() - r > 1 && LinesLeftOnPage() == 1) {
            ruleUnderLine(g, lPageLineNumber[1]);
            add(carriedRow(carryLabel(PrintJob::CarriedToNextLabel())));
            add(carriedRow(carryLabel(PrintJob::CarriedFromPreviousLabel())));
            ruleUnderLine(g, lPageLineNumber[1]);
        }
        // A run of totals is set apart by a rule, as the ledger's 当月合計; a
        // ledger's totals each stand under their own.
        const bool totals = isTotals(row.kind);
        if (totals && (!inTotals || report.ruleEachTotal))
            PrintJob::RuleUnderLine(g, lPageLineNumber[1]);
        // The lines after a run of totals (the next month's) are summed afresh.
        if (!totals && inTotals)
            std::fill(carried.sums.begin(), carried.sums.end(), 0);
        inTotals = totals;
        cells.clear();
        for (size_t i = 0; i < columns.size(); ++i) {
            const size_t j = columns[i];
            const bool once = continues && report.columns[j].onceForGroup;
            cells << (j < row.cells.size() && !once ? printed(report.columns[j], row.cells[j]) : QString());
            if (j >= row.cells.size() || !row.cells[j].value)
                continue;
            if (row.kind == ledger::RowKind::Line && report.columns[j].kind == ledger::ColumnKind::Amount)
                carried.sums[i] = ledger::AddYen(carried.sums[i], *row.cells[j].value);
            if (!totals)
                carried.last[i] = printed(report.columns[j], row.cells[j]);
        }
        add(cells);
        if (rowPages)
            (*rowPages)[at] = static_cast<int>(lPageLineNumber[0]);
    }
    // On a filled page the table reaches the foot's room: red lines that
    // would not fit under the table, its last line left free (a red line
    // stands lower than a row's text), go to the next page under its header
    // rather than over the foot or off the paper.
    // What every page says above its foot is not said again under the table.
    const auto underTable = [&](const QString& alarm) {
        return !alarm.isEmpty() && alarm != report.pageWarning;
    };
    const auto said = std::count_if(report.alarms.begin(), report.alarms.end(), underTable);
    if (PageStyle::Current().options.fillPage && said > 0 && LinesLeftOnPage() <= said && !rows.empty()) {
        for (qint64 k = LinesLeftOnPage(); k > 0; --k)
            AddPrint(g, QStringList());
        add(QStringList());
    }
    ListPrint(g, lPageLineNumber[1]);
    // Under the last frame, so that no rule or header of a page break takes the colour.
    qint64 line = lPageLineNumber[1] + 1;
    for (const QString& alarm : report.alarms) {
        if (!underTable(alarm))
            continue;
        g.setColor(kAlarm);
        OutPrintP(g, lPrintData[6], lPrintData[7] + lPrintData[4] * line++, alarm, QStringLiteral("L"));
        g.setColor(Qt::black);
    }
    return static_cast<int>(lPageLineNumber[0]);
}

} // namespace

int Print(Canvas& g, const ledger::Report& report, std::vector<int>* rowPages) {
    const PageStyle::WarningScope warning(report.pageWarning);
    PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
    // The report's pages are numbered by themselves, counted by laying them out once.
    const bool counted = PageStyle::Current().options.pageNumbers && !numbering.byJob;
    if (counted)
        numbering = {0, PrintJob::CountPages(g, [&](Canvas& dry) { printReport(dry, report); }), false};
    const int pages = printReport(g, report, rowPages);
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
    const qint64 companyAt = kTableShift + companyOffset(g) + kCompanyNameOffset;
    FunctionM::gScreenX = FunctionM::gScreenY = 0;
    g.setFont(QStringLiteral("ＤＦ隷書体"), 14, false);
    const double right =
        std::max<double>(table + 2 * kTableShift, companyAt + g.textWidth(PrintJob::RoomForTheCompany()));
    return {std::ceil(right), height};
}

} // namespace ReportPrint

namespace {

// The report's page on the painter: the drawing area (clear of the paper's rim,
// or the filled page's margins), the scale that fits the layout, and a canvas
// in page units on it. The painter is left placed.
struct ReportPage {
    QRectF drawn;
    double scale = 1;
};

ReportPage placeReport(QPainter& painter, QPagedPaintDevice& device, int resolution, const QRectF& area,
                       const ledger::Report& report) {
    // The painter starts at the printable area's top left; work in points.
    const QRectF drawn = DrawingArea(device.pageLayout().fullRect(QPageLayout::Point), area);
    QPainterCanvas probe(painter, drawn.width(), drawn.height());
    const double scale = FitScale(drawn.size(), ReportPrint::LayoutExtent(probe, report));
    PlaceOnPage(painter, resolution, drawn, scale);
    return {drawn, scale};
}

} // namespace

void PaintReportPages(QPainter& painter, QPagedPaintDevice& device, int resolution, const QRectF& area,
                      const ledger::Report& report, std::vector<int>* rowPages,
                      const std::function<void(int pagesDone)>& pageDone) {
    painter.save();
    const ReportPage page = placeReport(painter, device, resolution, area, report);
    QPainterCanvas canvas(painter, page.drawn.width() / page.scale, page.drawn.height() / page.scale);
    canvas.keepShapedTexts();
    canvas.setColor(Qt::black);
    int pagesDone = 0;
    canvas.onNextPage = [&device, &pageDone, &pagesDone] {
        if (pageDone)
            pageDone(++pagesDone);
        return device.newPage();
    };
    ReportPrint::Print(canvas, report, rowPages);
    canvas.flush();
    painter.restore();
}

int CountReportPages(QPainter& painter, QPagedPaintDevice& device, int resolution, const QRectF& area,
                     const ledger::Report& report) {
    painter.save();
    const ReportPage page = placeReport(painter, device, resolution, area, report);
    QPainterCanvas canvas(painter, page.drawn.width() / page.scale, page.drawn.height() / page.scale);
    const PageStyle::WarningScope warning(report.pageWarning);
    const int pages = PrintJob::CountPages(canvas, [&](Canvas& dry) { ReportPrint::Print(dry, report); });
    FunctionM::gScreenX = FunctionM::gScreenY = 0;
    painter.restore();
    return pages;
}

void PaintReportFrame(QPainter& painter, QPagedPaintDevice& device, int resolution, const QRectF& area,
                      const ledger::Report& report, const std::function<void(const QRectF& body)>& body) {
    using namespace FunctionM;
    painter.save();
    const ReportPage page = placeReport(painter, device, resolution, area, report);
    QPainterCanvas canvas(painter, page.drawn.width() / page.scale, page.drawn.height() / page.scale);
    canvas.setColor(Qt::black);
    const PageStyle::WarningScope warning(report.pageWarning);
    const double footTop = ReportPrint::FootTop(canvas);
    // The table's measures place the header exactly where the table's pages
    // have it (on a filled page without the engine's shift).
    ReportPrint::openTable(canvas, report, ReportPrint::printedColumns(report));
    ReportPrint::HeaderAndFooter(canvas, report);
    const double left = static_cast<double>(lPrintData[6] + gScreenX + ReportPrint::kTableShift);
    const double right = static_cast<double>(lPrintData[8] + gScreenX + ReportPrint::kTableShift);
    const double top = static_cast<double>(lPrintData[7]);
    // A line's room above the foot, and one more for the page's warning.
    const double h = static_cast<double>(lPrintData[4]);
    const double bottom = footTop - h * (PageStyle::CurrentWarning().isEmpty() ? 1 : 2);
    gScreenX = gScreenY = 0;
    canvas.setColor(Qt::black);
    if (body)
        body(QRectF(left, top, right - left, std::max(bottom - top, 1.0)));
    painter.restore();
}

namespace {

bool paintReport(QPagedPaintDevice& device, int resolution, const QRectF& area,
                 const ledger::Report& report) {
    PdfPainter painter;
    if (!painter.begin(&device))
        return false;
    PaintReportPages(painter, device, resolution, area, report);
    painter.end();
    return true;
}

} // namespace

QString ReportDocumentName(const ledger::Report& report) {
    return DocumentName(report.title,
                        report.monthText.isEmpty() ? report.periodText : report.monthText.left(8),
                        report.heading);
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
