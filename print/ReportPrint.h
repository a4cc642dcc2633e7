#pragma once
// Any report on paper: one page template (the header with the month or the
// period, the report's title and the company; the foot with the company's
// Latin name) around one ruled table made from the report's columns, through
// the page-layout engine, and one way to put it on a printer or into a PDF.

#include "Canvas.h"
#include "Report.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRectF;

namespace ReportPrint {

// Prints the report from the current page of g: its body rows, a rule above
// each run of totals rows (each totals row when the report asks), the totals,
// and under the table in red what does not agree. The page header is drawn on
// every page the table reaches. The page options (PageStyle.h) apply: page
// numbers, 頁繰越 rows carrying the amount columns' sums of the lines since
// the last totals (and a running column's last figure), the page filled.
// Returns the number of pages used; resets the engine's origin shift.
// rowPages (when given) receives, for each row of the report, the page (from
// 1) it is printed on, 0 for a row the paper leaves out.
int Print(Canvas& g, const ledger::Report& report, std::vector<int>* rowPages = nullptr);

// The page header (the month or the period, the title, the company) and the foot.
void HeaderAndFooter(Canvas& g, const ledger::Report& report);
// Where the foot's line starts on the page, in page units (g's font is changed).
double FootTop(Canvas& g);

// What a page must hold at 100 %, in page units: the table with the engine's
// shift on both sides, the header's company name and the foot.
QSizeF LayoutExtent(Canvas& g, const ledger::Report& report);

} // namespace ReportPrint

// The report's pages through a painter already begun on device, from its
// current page (a caller that prints more after the table starts a new page
// itself). area is the printable area in points.
// rowPages as for ReportPrint::Print; pageDone, when given, is told the pages
// finished so far as each new page begins (a long report's progress).
void PaintReportPages(QPainter& painter, QPagedPaintDevice& device, int resolution, const QRectF& area,
                      const ledger::Report& report, std::vector<int>* rowPages = nullptr,
                      const std::function<void(int pagesDone)>& pageDone = {});

// The pages PaintReportPages would take on device (nothing is drawn).
int CountReportPages(QPainter& painter, QPagedPaintDevice& device, int resolution, const QRectF& area,
                     const ledger::Report& report);

// A page of the report's template that holds something else than its table
// (a chart): the header and foot as the table's pages have them (the page
// options, the page's number and warning included), drawn on the current
// page, then `body` with the painter in the page's units and the rectangle
// under the header and above the foot, as wide as the table, where the table
// would stand.
void PaintReportFrame(QPainter& painter, QPagedPaintDevice& device, int resolution, const QRectF& area,
                      const ledger::Report& report, const std::function<void(const QRectF& body)>& body);

// The report's name for the PDF's title and the default file name
// ("合計残高試算表 2014年04月").
QString ReportDocumentName(const ledger::Report& report);

// On a printer as the caller set it up, each page scaled down uniformly when
// the layout does not fit. False when painting cannot begin.
bool PrintReportToPrinter(QPrinter& printer, const ledger::Report& report);
// A PDF with the page setup of printSettings (the saved text form; empty for
// A4 portrait), replaced whole or not at all. False (error says why) when the
// PDF could not be written.
bool PrintReportToPdf(const QString& file, const ledger::Report& report, const QString& printSettings,
                      QString* error = nullptr);
