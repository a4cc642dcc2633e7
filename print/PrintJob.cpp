#include "PrintJob.h"

#include "Chart.h"
#include "FunctionM.h"
#include "LayoutEngine.h"
#include "PageStyle.h"
#include "PdfPainter.h"
#include "PrintSettings.h"
#include "Report.h"

#include "OutputFile.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace PrintJob {

namespace {

const QString kLedgerHeadFoot = QStringLiteral("20;20;20;20");
const QString kLedgerPageLines = QStringLiteral("37;37");
const QString kLedgerWidths = QStringLiteral("4;9;31;5;11;11;11");
const QString kLedgerAlignments = QStringLiteral("L;M;L;L;R;R;R");
const QString kLedgerFontSize = QStringLiteral("10");

QString HeaderFontName() {
    return QStringLiteral("ヒラギノ明朝 Pro W3");
}
QString CompanyFontName() {
    return QStringLiteral("ＤＦ隷書体");
}

QString LedgerHeadings() {
    return QStringList{QStringLiteral("日付"),  QStringLiteral("科目"), QStringLiteral("摘　　要"),
                       QStringLiteral("摘要2"), QStringLiteral("借方"), QStringLiteral("貸方"),
                       QStringLiteral("残高")}
        .join(QLatin1Char('\t'));
}

// Column offsets of the ledger table before the balance column, in units:
// each width plus the two units of padding the engine adds.

// Where the company name and the Latin name sit (page units, before the
// engine's 30-unit shift).
constexpr qint64 kCompanyPrefixOffset = 75;
constexpr qint64 kCompanyNameOffset = 130;
constexpr qint64 kFootTop = 630;
constexpr qint64 kFootBottom = 640;
constexpr qint64 kTableShift = 30;
// A filled page keeps at least this much paper round the drawing (10 mm).
constexpr double kFilledMarginPoints = 10 * 72 / 25.4;
// The red of what does not agree or cannot be trusted.
const QColor kWarningRed(204, 0, 0);
} // namespace

// Nothing is printed closer than this to the paper's edge (4 mm).
constexpr double kPaperRimPoints = 4 * 72 / 25.4;

namespace {

// The company's name in the header, from balanceOffset (right of the balance
// column's rule on the ledgers; a wide table's own place otherwise): the
// legal form in the smaller type, the name in the larger. A name too long for
// its place is narrowed, never run off the page; with the page filled it ends
// at the table's right rule.
void printCompany(Canvas& g, qint64 balanceOffset) {
    using namespace FunctionM;
    const PageStyle::NameParts parts = PageStyle::SplitName(PageStyle::Current().company.name);
    const qint64 y = lPrintData[7] - 8;
    g.setFont(CompanyFontName(), 14, false);
    const double defaultRight = balanceOffset + kCompanyNameOffset + g.textWidth(RoomForTheCompany());
    const double nameWidth = g.textWidth(parts.name);
    qint64 formAt = balanceOffset + kCompanyPrefixOffset;
    qint64 nameAt = parts.form.isEmpty() ? formAt : balanceOffset + kCompanyNameOffset;
    double right = defaultRight;
    if (PageStyle::Current().options.fillPage) {
        right = lPrintData[8];
        nameAt = Trunc(right - nameWidth);
        formAt = nameAt - (kCompanyNameOffset - kCompanyPrefixOffset);
        const qint64 leftmost = (lPrintData[6] + lPrintData[8]) / 2;
        if (formAt < leftmost) {
            formAt = leftmost;
            nameAt = parts.form.isEmpty() ? leftmost : leftmost + kCompanyNameOffset - kCompanyPrefixOffset;
        }
    }
    if (!parts.form.isEmpty()) {
        g.setFont(CompanyFontName(), 12, false);
        OutPrintP(g, formAt, y, parts.form, QStringLiteral("L"));
        g.setFont(CompanyFontName(), 14, false);
    }
    if (nameAt + nameWidth <= right + 0.5 || nameWidth <= 0)
        OutPrintP(g, nameAt, y, parts.name, QStringLiteral("L"));
    else
        g.drawNarrowText(nameAt + gScreenX + kTableShift, y + gScreenY, parts.name,
                         std::max(right - nameAt, 1.0) / nameWidth);
}

// The page's warning in red from the table's left, its descent clear of the
// foot's top; narrowed to the table's width when it is wider.
void printWarning(Canvas& g, double footTop) {
    using namespace FunctionM;
    const QString warning = PrintedText(PageStyle::CurrentWarning());
    if (warning.isEmpty())
        return;
    g.setFont(HeaderFontName(), 10, false);
    const qint64 y = Trunc(footTop - std::ceil(g.textHeight() - g.textAscent()) - 2);
    const double room = static_cast<double>(lPrintData[8] - lPrintData[6]);
    const double width = g.textWidth(warning);
    g.setColor(kWarningRed);
    if (width <= room)
        OutPrintP(g, lPrintData[6], y, warning, QStringLiteral("L"));
    else
        g.drawNarrowText(static_cast<double>(lPrintData[6] + gScreenX + kTableShift), y + gScreenY, warning,
                         room / width);
    g.setColor(Qt::black);
}

// Where the foot's baseline sits when the page is filled: on the page's foot.
qint64 filledFootBaseline(const Canvas& g) {
    return FunctionM::Trunc(g.height() - std::ceil(g.textHeight() - g.textAscent()) - 1);
}

// The Latin name centred at the foot, and the page's number right of it.
void printFoot(Canvas& g) {
    using namespace FunctionM;
    const qint64 W = lPrintData[0];
    const QString latin = PageStyle::Current().company.latin;
    const bool filled = PageStyle::Current().options.fillPage;
    g.setFont(CompanyFontName(), 14, false);
    qint64 baseline = kFootBottom;
    if (!latin.isEmpty()) {
        const double width = g.textWidth(latin);
        // The widest the name may be and stay on the page, whatever the shift.
        const double room = filled ? W : W - 2 * kTableShift;
        if (!filled && width <= room) {
            CenterPrintP(g, latin, 0, W, kFootTop, kFootBottom);
            baseline = CenteredOrigin(g, latin, 0, W, kFootTop, kFootBottom).second;
        } else {
            // Placed on the canvas itself: centred on the page, or as far right
            // of the page's left edge as the table is shifted.
            const double scale = std::min(1.0, room / width);
            const double X = (filled ? 0 : kTableShift) + (room - width * scale) / 2;
            baseline =
                filled ? filledFootBaseline(g) : CenteredOrigin(g, latin, 0, W, kFootTop, kFootBottom).second;
            if (scale < 1)
                g.drawNarrowText(X, baseline + gScreenY, latin, scale);
            else
                g.drawText(X, baseline + gScreenY, latin);
        }
    } else if (filled) {
        baseline = filledFootBaseline(g);
    }
    printWarning(g, baseline - std::ceil(g.textAscent()));
    const PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
    if (PageStyle::Current().options.pageNumbers && numbering.total > 0) {
        g.setFont(HeaderFontName(), 10, false);
        const QString text = PageStyle::PageNumberText(
            numbering.offset + static_cast<int>(lPageLineNumber[0]), numbering.total);
        OutPrintP(g, Trunc(lPrintData[8] - g.textWidth(text)), baseline, text, QStringLiteral("L"));
    }
}

} // namespace

void RuleUnderLine(Canvas& g, qint64 n) {
    using namespace FunctionM;
    const qint64 y = lPrintData[7] + lPrintData[4] * n;
    OutPlotP(g, lPrintData[6], y, lPrintData[8], y);
}

void OpenLedgerTable(Canvas& g, qint64 ox, qint64 oy) {
    FunctionM::OpenPrint(g, ox, oy, kLedgerHeadFoot, kLedgerPageLines, kLedgerWidths, LedgerHeadings(),
                         kLedgerAlignments, FunctionM::BodyFontName(), kLedgerFontSize);
}

QString RoomForTheCompany() {
    return PageStyle::SplitName(PageStyle::Style::DefaultCompany().name).name;
}

QString CompanyName() {
    return PageStyle::SplitName(PageStyle::Current().company.name).name;
}
QString MonthTotalLabel() {
    return QStringLiteral(" 　　　　　　当　月　合　計");
}
QString CumulativeTotalLabel() {
    return QStringLiteral("　　　　　　　　累　　計");
}
QString CarriedToNextLabel() {
    return QStringLiteral("　　　　　　　　次頁へ繰越");
}
QString CarriedFromPreviousLabel() {
    return QStringLiteral("　　　　　　　　前頁より繰越");
}

QString SetKamoku(const QString& name) {
    const QStringList ch = Module1::Characters(name);
    switch (ch.size()) {
    case 2:
        return ch[0] + QLatin1Char(' ') + ch[1];
    case 3:
        return ch[0] + QChar(0x3000) + ch[1] + QChar(0x3000) + ch[2];
    case 4:
        return ch[0] + QLatin1Char(' ') + ch[1] + QLatin1Char(' ') + ch[2] + QLatin1Char(' ') + ch[3];
    default:
        return name;
    }
}

void HeardFootPrint(Canvas& g, qint64, qint64, const QString& title, const QString& monthText) {
    HeaderFooterPrint(g, title, monthText.left(8) + QStringLiteral("末現在"));
}

void HeaderFooterPrint(Canvas& g, const QString& title, const QString& dateText) {
    HeaderFooterPrint(g, title, dateText, FunctionM::lSegmentSize[6]);
}

void HeaderFooterPrint(Canvas& g, const QString& title, const QString& dateText, qint64 balanceOffset) {
    using namespace FunctionM;
    const qint64 W = lPrintData[0];
    const qint64 L = lPrintData[6];
    const qint64 T = lPrintData[7];
    const QString code = QStringLiteral("L");

    g.setFont(HeaderFontName(), 14, false);
    OutPrintP(g, L, T - 8, dateText, code);
    printCompany(g, balanceOffset);
    printFoot(g);
    g.setFont(HeaderFontName(), 18, true);
    CenterPrintP(g, title, 0, W, T - 8, 10);
}

namespace {

// A text of the ledger as its grid cell prints: without the spaces round it.
QString printed(const QString& text) {
    return FunctionM::TrimSpaces(text);
}

bool printSlip(Canvas& g, qint64 ox, qint64 oy, const QString& title, const ledger::AccountLedger& ledger,
               const QString& monthText) {
    using namespace FunctionM;
    OpenLedgerTable(g, ox, oy);

    struct Row {
        QStringList cells;
        bool totals = false;
        ledger::Amount debit, credit; // what a line counts (the carried-forward row: nothing)
    };
    // The carried-forward row, every line whatever its description holds,
    // then the totals. Each row keeps what it adds to the month so far.
    std::vector<Row> rows;
    const ledger::CarriedRow& start = ledger.carried;
    auto yen = [](qint64 value) { return ledger::FormatYen(value); };
    rows.push_back({{{},
                     {},
                     printed(ledger.carriedLabel),
                     {},
                     start.present ? yen(start.debit) : QString(),
                     start.present ? yen(start.credit) : QString(),
                     start.present ? yen(start.balance) : QString()},
                    false});
    for (const ledger::LedgerLine& l : ledger.lines)
        rows.push_back({{printed(l.date), SetKamoku(printed(l.contra)), printed(l.description),
                         printed(l.text2), printed(l.debitText), printed(l.creditText), yen(l.balance)},
                        false,
                        l.debit,
                        l.credit});
    rows.push_back(
        {{{}, {}, MonthTotalLabel(), {}, yen(ledger.debitTotal), yen(ledger.creditTotal), {}}, true});
    rows.push_back(
        {{{}, {}, CumulativeTotalLabel(), {}, yen(ledger.cumulativeDebit), yen(ledger.cumulativeCredit), {}},
         true});

    // A page's header comes with its first row, unless that is a totals row
    // (a page opened by the totals alone has always gone without one, unless
    // its number is to be printed).
    auto add = [&](const QStringList& cells, bool header) {
        AddPrint(g, cells);
        if (header && lPageLineNumber[1] == 2)
            HeardFootPrint(g, ox, oy, title, monthText);
    };
    const bool carry = PageStyle::Current().options.pageCarry;
    // A numbered page shows its number (in the foot) whatever row opens it.
    // So does a page that warns of books that could not be read.
    const bool numbered = PageStyle::Current().options.pageNumbers || !PageStyle::CurrentWarning().isEmpty();
    ledger::Amount debit, credit;
    QString balance;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The page's last line carries what the month has come to so far over
        // to the next page, unless this row is the ledger's last.
        if (carry && rows.size() - i > 1 && LinesLeftOnPage() == 1) {
            const QStringList carried{{}, {}, {}, {}, yen(debit.rounded()), yen(credit.rounded()), balance};
            QStringList toNext = carried, fromPrevious = carried;
            toNext[2] = CarriedToNextLabel();
            fromPrevious[2] = CarriedFromPreviousLabel();
            RuleUnderLine(g, lPageLineNumber[1]);
            add(toNext, true);
            add(fromPrevious, true);
            RuleUnderLine(g, lPageLineNumber[1]);
        }
        if (rows[i].totals)
            RuleUnderLine(g, lPageLineNumber[1]);
        add(rows[i].cells, !rows[i].totals || numbered);
        // The carried-forward row is the month's start and counts nothing.
        debit += rows[i].debit;
        credit += rows[i].credit;
        if (!rows[i].totals && !rows[i].cells[6].isEmpty())
            balance = rows[i].cells[6];
    }
    ListPrint(g, lPageLineNumber[1]);
    return true;
}

} // namespace

int CountPages(Canvas& g, const std::function<void(Canvas&)>& print) {
    PageStyle::DryRunCanvas dry(g);
    PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
    const PageStyle::Numbering kept = numbering;
    numbering = {};
    print(dry);
    numbering = kept;
    return static_cast<int>(FunctionM::lPageLineNumber[0]);
}

bool SlipPrint(Canvas& g, qint64 ox, qint64 oy, const QString& title, const ledger::AccountLedger& ledger,
               const QString& monthText) {
    PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
    // An account's pages are numbered by themselves: how many there will be
    // is learnt by laying them out once without drawing.
    const bool counted = PageStyle::Current().options.pageNumbers && !numbering.byJob;
    if (counted)
        numbering = {0, CountPages(g, [&](Canvas& dry) { printSlip(dry, ox, oy, title, ledger, monthText); }),
                     false};
    const bool printed = printSlip(g, ox, oy, title, ledger, monthText);
    if (counted)
        numbering = {};
    return printed;
}

QSizeF LayoutExtent(Canvas& g) {
    // The balance column's offset as the engine lays the ledger table out.
    FunctionM::OpenPrint(g, 0, 0, kLedgerHeadFoot, kLedgerPageLines, kLedgerWidths, LedgerHeadings(),
                         kLedgerAlignments, FunctionM::BodyFontName(), kLedgerFontSize);
    if (PageStyle::Current().options.fillPage) {
        // The header and the foot keep inside the table's width; the page's height is filled.
        const qint64 table = FunctionM::lSegmentSize[FunctionM::lSegmentNumber];
        FunctionM::gScreenX = FunctionM::gScreenY = 0;
        return {static_cast<double>(table), 0};
    }
    const qint64 balanceOffset = FunctionM::lSegmentSize[6];
    FunctionM::gScreenX = FunctionM::gScreenY = 0;
    g.setFont(CompanyFontName(), 14, false);
    // The room the header keeps for the company, whatever its name: another
    // company's pages are laid out as the default's.
    const double right = kTableShift + balanceOffset + kCompanyNameOffset + g.textWidth(RoomForTheCompany());
    // The Latin name's baseline, as CenterPrint places it, and its descent.
    const double baseline = static_cast<double>(
        FunctionM::CenteredOrigin(g, PageStyle::Style::DefaultCompany().latin, 0, 0, kFootTop, kFootBottom)
            .second);
    const double bottom = baseline + (g.textHeight() - g.textAscent());
    return {std::ceil(right), std::ceil(bottom)};
}

} // namespace PrintJob

QString DocumentName(const QString& view, const QString& when, const QString& account) {
    QStringList parts;
    for (const QString& part : {view, when, account}) {
        QString cleaned = PageStyle::Cleaned(part);
        // Nothing a file name cannot hold, nor a dot that would pass for an extension.
        for (QChar& c : cleaned)
            if (QStringLiteral("/\\:*?\"<>|.").contains(c))
                c = QLatin1Char('_');
        if (!cleaned.isEmpty())
            parts << cleaned;
    }
    return parts.join(QLatin1Char(' '));
}

QString LedgerDocumentName(const LedgerPrintRequest& request, PrintMode mode) {
    return DocumentName(QStringLiteral("総勘定元帳"),
                        request.books ? request.books->monthText().left(8) : QString(),
                        mode == PrintMode::Displayed ? request.shownAccount : QString());
}

int PrintLedger(Canvas& g, const LedgerPrintRequest& request, PrintMode mode, const PrintProgress& progress) {
    return PrintLedger([&g] { return &g; }, request, mode, progress);
}

int PrintLedger(const CanvasProvider& canvasProvider, const LedgerPrintRequest& request, PrintMode mode,
                const PrintProgress& progress) {
    Canvas* g = nullptr;
    bool unavailable = false;
    auto canvas = [&]() -> Canvas* {
        if (!g && !unavailable) {
            g = canvasProvider();
            unavailable = g == nullptr;
        }
        return g;
    };
    int printed = 0;
    const ledger::ParsedMonth* books = request.books.get();
    const QString monthText = books ? books->monthText() : QString();
    // Every page of a month whose books could not be read says so.
    std::optional<PageStyle::WarningScope> warning;
    if (books)
        warning.emplace(ledger::UnreadableBooksWarning(books->unreadableFiles()));
    if (mode == PrintMode::Displayed) {
        if (request.shownLedger && canvas() &&
            PrintJob::SlipPrint(*g, 0, 0, request.shownAccount, *request.shownLedger, monthText))
            printed = 1;
    } else {
        const int total = books ? static_cast<int>(request.walk.size()) : 0;
        bool stopped = false;
        for (int i = 0; i < total; ++i) {
            if (progress && !progress(i, total)) {
                stopped = true;
                break;
            }
            const ledger::ChartAccount& account = request.walk[static_cast<size_t>(i)];
            const ledger::AccountLedger ledger =
                ledger::BuildAccountLedger(*books, account.name, account.colorCode);
            // Every account has its carried-forward row; one moves when it has a line.
            if (mode == PrintMode::Moving && ledger.lines.empty())
                continue;
            if (!canvas()) {
                stopped = true;
                break;
            }
            // Each account begins on a sheet of its own; no sheet after the last.
            if (printed > 0)
                g->nextPage();
            if (PrintJob::SlipPrint(*g, 0, 0, account.name, ledger, monthText))
                ++printed;
        }
        if (progress && !stopped)
            progress(total, total);
    }
    FunctionM::gScreenX = 0;
    FunctionM::gScreenY = 0;
    return printed;
}

QRectF DrawingArea(const QRectF& paper, const QRectF& printable) {
    if (paper.isEmpty())
        return QRectF(QPointF(0, 0), printable.size());
    if (!PageStyle::Current().options.fillPage) {
        // A printer cannot print up to the paper's edge: whatever the margins
        // set up, the page is drawn clear of the unprintable rim.
        const double rim = PrintJob::kPaperRimPoints;
        const QRectF inside = printable.intersected(paper.adjusted(rim, rim, -rim, -rim));
        if (inside.isEmpty())
            return QRectF(QPointF(0, 0), printable.size());
        return inside.translated(-printable.topLeft());
    }
    const double margin = std::max({PrintJob::kFilledMarginPoints, printable.left() - paper.left(),
                                    printable.top() - paper.top(), paper.right() - printable.right(),
                                    paper.bottom() - printable.bottom()});
    const QRectF area = paper.adjusted(margin, margin, -margin, -margin);
    if (area.isEmpty())
        return QRectF(QPointF(0, 0), printable.size());
    return area.translated(-printable.topLeft());
}

void PlaceOnPage(QPainter& painter, int resolution, const QRectF& area, double scale) {
    const double pointsToDevice = resolution / 72.0;
    if (area.topLeft().isNull()) {
        painter.scale(pointsToDevice * scale, pointsToDevice * scale);
        return;
    }
    painter.scale(pointsToDevice, pointsToDevice);
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
}

double FitScale(const QSizeF& printable, const QSizeF& extent) {
    double scale = 1;
    if (extent.width() > 0)
        scale = std::min(scale, printable.width() / extent.width());
    if (extent.height() > 0)
        scale = std::min(scale, printable.height() / extent.height());
    return scale > 0 ? scale : 1;
}

PageFit FitPage(const QSizeF& printable, Canvas& probe) {
    const double scale = FitScale(printable, PrintJob::LayoutExtent(probe));
    return {scale, QSizeF(printable.width() / scale, printable.height() / scale)};
}

namespace {

// A PDF's device units per inch: what a high-resolution PDF printer uses.
constexpr int kPdfResolution = 1200;

// The PDF engine takes two buffers of 10 MB to compress each page and gives
// them back after it. The C library would hand that memory back to the system
// and fault it in afresh for every page: a ledger of thousands of pages
// spends more time there than drawing them. The heap is kept instead.
void keepHeapBetweenPages() {
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)kept;
#endif
}

// The writer's resolution, the document's title and maker, and the page of
// the saved setup (A4 portrait when there is none or it is refused).
void SetUpPdfWriter(QPdfWriter& writer, const QString& title, const QString& printSettings) {
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("総勘定元帳"));
    const PrintSettings::PageSetup setup = PrintSettings::FromText(printSettings);
    writer.setPageLayout(setup.valid ? setup.layout : PrintSettings::DefaultPageLayout());
}

// A paged device ready to paint on: its resolution, printable area and paper in points.
struct OpenedDevice {
    QPagedPaintDevice* device = nullptr;
    int resolution = 72;
    QRectF printablePoints;
    QRectF paperPoints;
};

// Paints the job on a paged device that is opened only when the first
// account prints (openDevice answers no device when it cannot be opened).
// opened is false when the device or its painter could not begin.
int PrintOnDevice(const std::function<OpenedDevice()>& openDevice,
                  const std::function<int(const CanvasProvider&)>& job, bool& opened) {
    opened = true;
    PdfPainter painter;
    std::optional<QPainterCanvas> canvas;
    auto open = [&]() -> Canvas* {
        keepHeapBetweenPages();
        const OpenedDevice d = openDevice();
        if (!d.device || !painter.begin(d.device)) {
            opened = false;
            return nullptr;
        }
        // The painter starts at the printable area's top left; work in points.
        const QRectF area = DrawingArea(d.paperPoints, d.printablePoints);
        QPainterCanvas probe(painter, area.width(), area.height());
        const PageFit fit = FitPage(area.size(), probe);
        PlaceOnPage(painter, d.resolution, area, fit.scale);
        canvas.emplace(painter, fit.canvasSize.width(), fit.canvasSize.height());
        canvas->keepShapedTexts();
        canvas->setColor(Qt::black);
        QPagedPaintDevice* device = d.device;
        canvas->onNextPage = [device] { return device->newPage(); };
        return &*canvas;
    };
    const int printed = job(open);
    if (canvas)
        canvas->flush();
    if (painter.isActive())
        painter.end();
    return printed;
}

} // namespace

bool RunOnPrinter(QPrinter& printer, const std::function<int(const CanvasProvider&)>& job,
                  int* accountsPrinted) {
    bool opened = true;
    const int printed = PrintOnDevice(
        [&printer] {
            return OpenedDevice{&printer, printer.resolution(),
                                printer.pageLayout().paintRect(QPageLayout::Point),
                                printer.pageLayout().fullRect(QPageLayout::Point)};
        },
        job, opened);
    if (accountsPrinted)
        *accountsPrinted = printed;
    return opened;
}

bool PrintLedgerToPrinter(QPrinter& printer, const LedgerPrintRequest& request, PrintMode mode,
                          const PrintProgress& progress, int* accountsPrinted) {
    return RunOnPrinter(
        printer, [&](const CanvasProvider& canvas) { return PrintLedger(canvas, request, mode, progress); },
        accountsPrinted);
}

bool PrintLedgerToPdf(const QString& file, const LedgerPrintRequest& request, PrintMode mode,
                      const QString& printSettings, const PrintProgress& progress, int* accountsPrinted,
                      QString* error) {
    if (accountsPrinted)
        *accountsPrinted = 0;
    OutputFile out(file);
    std::optional<QPdfWriter> writer;
    bool opened = true;
    const int printed = PrintOnDevice(
        [&]() -> OpenedDevice {
            if (!out.open())
                return {};
            writer.emplace(out.device());
            SetUpPdfWriter(*writer, LedgerDocumentName(request, mode), printSettings);
            return {&*writer, kPdfResolution, writer->pageLayout().paintRect(QPageLayout::Point),
                    writer->pageLayout().fullRect(QPageLayout::Point)};
        },
        [&](const CanvasProvider& canvas) {
            // A write that failed (a full disk) ends the walk: the file will not be kept.
            return PrintLedger(canvas, request, mode, [&](int done, int total) {
                return !out.failed() && (!progress || progress(done, total));
            });
        },
        opened);
    writer.reset(); // the PDF is complete once its painter has ended
    if (accountsPrinted)
        *accountsPrinted = printed;
    if (!opened || (printed == 0 && !out.failed())) {
        // Nothing to print makes no file; a failed start keeps the old one.
        if (!opened && error)
            *error = out.errorString().isEmpty() ? QStringLiteral("描画を始められません") : out.errorString();
        out.cancel();
        return opened;
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool WritePdf(const QString& file, const QString& title, const QString& printSettings,
              const PdfPainting& paint, QString* error) {
    OutputFile out(file);
    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        out.cancel();
        return false;
    };
    if (!out.open())
        return failed(out.errorString());
    bool painted = false;
    keepHeapBetweenPages();
    {
        QPdfWriter writer(out.device());
        SetUpPdfWriter(writer, title, printSettings);
        painted = paint(writer, kPdfResolution, writer.pageLayout().paintRect(QPageLayout::Point));
    } // the PDF is complete once its writer is gone
    if (!painted)
        return failed(out.errorString().isEmpty() ? QStringLiteral("描画を始められません")
                                                  : out.errorString());
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}
