#pragma once
// The ledger print job: one account's ledger as a ruled table with page
// header, rules and totals (SlipPrint), and the walk over the chart's
// accounts that prints every account or every account with movement. The job
// prints typed ledgers: the account on show as the session holds it, and each
// walked account built from the month's books, read once for the walk.

#include "Canvas.h"
#include "Chart.h"
#include "Ledger.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// What a ledger print is asked for.
struct LedgerPrintRequest {
    // The month's books for the division chosen (its data folder and month
    // with it): the walk builds its ledgers from them, and their unreadable
    // files are said on every page.
    std::shared_ptr<const ledger::ParsedMonth> books;
    // The accounts a walk visits, in order (Chart::Walk).
    std::vector<ledger::ChartAccount> walk;
    // The account on show and its ledger (PrintMode::Displayed); no ledger:
    // nothing is on show.
    QString shownAccount;
    const ledger::AccountLedger* shownLedger = nullptr;
};

enum class PrintMode {
    Moving,    // RadioButton1: every account with at least one ledger line
    All,       // RadioButton2: every account
    Displayed, // RadioButton3: the ledger the window holds, as it is
};

// Called before each walked account with the accounts done so far and the
// accounts the walk will visit, and once more at the end (done == total).
// Returning false ends the job before the next account.
using PrintProgress = std::function<bool(int done, int total)>;

namespace PrintJob {

// The page header's company name without its legal form, as the page
// template (PageStyle.h) has it now.
QString CompanyName(); // "楠野彩陶舎"
// The header's room for the company's name in the larger type: as wide as the
// default name ("楠野彩陶舎"); a longer name is narrowed into it.
QString RoomForTheCompany();
// Labels of the totals rows, indented inside the description column.
QString MonthTotalLabel();      // " 　　　　　　当　月　合　計"
QString CumulativeTotalLabel(); // "　　　　　　　　累　　計"
// Labels of the 頁繰越 rows at the foot of a page and the top of the next.
QString CarriedToNextLabel();       // "　　　　　　　　次頁へ繰越"
QString CarriedFromPreviousLabel(); // "　　　　　　　　前頁より繰越"

// The pages a table takes: print lays it out on a canvas that measures as g
// does and draws nothing. The engine's state is left as print left it.
int CountPages(Canvas& g, const std::function<void(Canvas&)>& print);

// Spaces out a short account name for the 60-unit account column.
QString SetKamoku(const QString& name);

// Page header and footer of the current page (the ledger month, the company,
// the Latin name at the foot, the account title).
void HeardFootPrint(Canvas& g, qint64 ox, qint64 oy, const QString& title, const QString& monthText);
// The same with the date text printed as given (a period ledger's
// "2014年04月〜2015年03月"); HeardFootPrint gives "2014年04月末現在".
void HeaderFooterPrint(Canvas& g, const QString& title, const QString& dateText);
// The same with the company placed from companyOffset (page units before the
// engine's shift) rather than right of the seventh column: a wide table puts
// it at its right end, clear of the centred title.
void HeaderFooterPrint(Canvas& g, const QString& title, const QString& dateText, qint64 companyOffset);

// Starts the ledger table (its columns, headings and font) on g, as SlipPrint does.
void OpenLedgerTable(Canvas& g, qint64 ox, qint64 oy);
// A rule across the table under line n of the current page (above a totals row).
void RuleUnderLine(Canvas& g, qint64 n);

// One account's ledger as one table from the current page: the
// carried-forward row and the lines as the grid shows them, a rule, the month
// totals, a rule, the cumulative totals, the last frame. Starts no page.
// Returns false when nothing was drawn. With 頁繰越 (PageStyle.h) every page
// but the last ends with 次頁へ繰越 (the month's debit and credit so far, the
// carried-forward row not counted, and the last balance) and the next begins
// with 前頁より繰越; with page numbers the account's pages are numbered.
bool SlipPrint(Canvas& g, qint64 ox, qint64 oy, const QString& title, const ledger::AccountLedger& ledger,
               const QString& monthText);

// The layout's extent in page units (the header reaches the company name's
// right end, the foot the Latin name): what a page must hold at 100 %.
QSizeF LayoutExtent(Canvas& g);

} // namespace PrintJob

// A printed view's name for the PDF's title and the default file name: the
// view, its month or period and its account ("総勘定元帳 2014年04月 現金"),
// with what a file name cannot hold (and dots) replaced by "_".
QString DocumentName(const QString& view, const QString& when, const QString& account = {});
// The ledger print's: the account only when one account is printed.
QString LedgerDocumentName(const LedgerPrintRequest& request, PrintMode mode);

// Prints on a canvas whose first page is ready; accounts after the first start
// on a new page. Resets the engine's origin shift at the end. Returns the
// number of accounts printed.
int PrintLedger(Canvas& g, const LedgerPrintRequest& request, PrintMode mode,
                const PrintProgress& progress = {});
// The same, asking for the canvas only before the first account that prints,
// so that a job with nothing to print never opens the printer. A provider
// that answers nullptr (the printer cannot be opened) ends the job.
using CanvasProvider = std::function<Canvas*()>;
int PrintLedger(const CanvasProvider& canvas, const LedgerPrintRequest& request, PrintMode mode,
                const PrintProgress& progress = {});

// Runs a job on a printer as set up by the caller: the job asks for the canvas
// before its first page; units are points, each page scaled down uniformly
// when the layout does not fit the printable area. printed: what the job
// returned. False only when painting cannot begin on the printer.
bool RunOnPrinter(QPrinter& printer, const std::function<int(const CanvasProvider&)>& job,
                  int* printed = nullptr);

// Prints on a printer as set up by the caller (see RunOnPrinter).
// False only when painting cannot begin on the printer.
bool PrintLedgerToPrinter(QPrinter& printer, const LedgerPrintRequest& request, PrintMode mode,
                          const PrintProgress& progress = {}, int* accountsPrinted = nullptr);

// Paints into a PDF written as PrintLedgerToPdf writes its file (replaced
// whole, nothing partial left), with the page setup of printSettings and the
// title in the document's properties. paint receives the writer, its
// resolution and the printable area in points, and answers false when it
// could not begin. False (error says why) when the PDF was not written.
using PdfPainting =
    std::function<bool(QPagedPaintDevice& device, int resolution, const QRectF& printablePoints)>;
bool WritePdf(const QString& file, const QString& title, const QString& printSettings,
              const PdfPainting& paint, QString* error = nullptr);

// Writes a PDF with the page setup of printSettings (the gPrintSettings text
// form; empty or refused: A4 portrait). The file is replaced as a whole, through
// a temporary file beside it: when nothing prints no file is made, and when the
// PDF cannot be written completely (error tells why) the old file stays as it
// was and nothing partial is left. False when the file could not be written.
bool PrintLedgerToPdf(const QString& file, const LedgerPrintRequest& request, PrintMode mode,
                      const QString& printSettings, const PrintProgress& progress = {},
                      int* accountsPrinted = nullptr, QString* error = nullptr);

// Where a page's drawing goes, in points from the printable area's top left:
// the printable area less what lies within 4 mm of the paper's edge, or with
// the page filled (PageStyle.h) the paper less equal margins all round (10 mm,
// or the page setup's widest margin).
QRectF DrawingArea(const QRectF& paper, const QRectF& printable);
// Sets a painter that starts at the printable area's top left to draw in
// page units onto area at the given scale.
void PlaceOnPage(QPainter& painter, int resolution, const QRectF& area, double scale);

// The uniform scale that fits a layout extent into a printable area (at most 1).
double FitScale(const QSizeF& printable, const QSizeF& extent);

// How a page is drawn: the layout runs unchanged on a canvas of canvasSize
// units, which the painter scales by `scale` onto the printable area.
struct PageFit {
    double scale = 1;
    QSizeF canvasSize;
};
// probe measures the fonts (its font is changed); printable is in points.
PageFit FitPage(const QSizeF& printable, Canvas& probe);
