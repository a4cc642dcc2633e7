#include "TrialBalancePrint.h"

#include "FunctionM.h"
#include "LayoutEngine.h"
#include "PrintJob.h"
#include "PrintSettings.h"

#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace TrialBalancePrint {

namespace {

// The ledgers' page: the same head and foot lines and lines per page. The
// amount columns are 11 units, the width the engine right-aligns against.
const QString kHeadFoot = QStringLiteral("20;20;20;20");
const QString kPageLines = QStringLiteral("37;37");
const QString kWidths = QStringLiteral("14;11;11;11;11;11;11;11;11");
const QString kAlignments = QStringLiteral("L;R;R;R;R;R;R;R;R");
const QString kFontSize = QStringLiteral("10");
constexpr qint64 kTableShift = 30;
// Where the header puts the company name, right of the seventh column (as the ledger's).
constexpr qint64 kCompanyNameOffset = 130;
const QColor kUnbalanced(204, 0, 0);

QString headings() {
    return QStringList{QStringLiteral("科　目"),   QStringLiteral("前月繰越"), QStringLiteral("借　方"),
                       QStringLiteral("貸　方"),   QStringLiteral("残　高"),   QStringLiteral("借方残高"),
                       QStringLiteral("貸方残高"), QStringLiteral("累計借方"), QStringLiteral("累計貸方")}
        .join(QLatin1Char('\t'));
}

void openTable(Canvas& g) {
    FunctionM::OpenPrint(g, 0, 0, kHeadFoot, kPageLines, kWidths, headings(), kAlignments,
                         FunctionM::BodyFontName(), kFontSize);
}

QString amount(qint64 v) {
    return ledger::FormatYen(v);
}

// A rule across the table under line n of the current page.
void ruleUnderLine(Canvas& g, qint64 n) {
    using namespace FunctionM;
    const qint64 y = lPrintData[7] + lPrintData[4] * n;
    OutPlotP(g, lPrintData[6], y, lPrintData[8], y);
}

} // namespace

QString Title() {
    return QStringLiteral("合計残高試算表");
}

QString UnbalancedNote(const ledger::TrialBalance& tb) {
    QStringList parts;
    if (tb.total.debit != tb.total.credit)
        parts << QStringLiteral("借方合計と貸方合計");
    if (tb.total.debitBalance != tb.total.creditBalance)
        parts << QStringLiteral("借方残高合計と貸方残高合計");
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("、")) + QStringLiteral("が一致しません");
}

QString SumsNote(const ledger::TrialBalance& tb) {
    QStringList parts;
    if (tb.hasUnbooked())
        parts << QStringLiteral("科目のない金額があります（借方 %1 / 貸方 %2）")
                     .arg(ledger::FormatYen(tb.unbookedDebit), ledger::FormatYen(tb.unbookedCredit));
    if (!tb.fits)
        parts << QStringLiteral("桁の多すぎる金額があり、合計は正しくありません");
    return parts.join(QStringLiteral("。"));
}

int Print(Canvas& g, const ledger::TrialBalance& tb, const QString& monthText) {
    using namespace FunctionM;
    openTable(g);
    const QString tab = QStringLiteral("\t");
    // Each page's header is drawn with its first row.
    auto addRow = [&](const QStringList& cells) {
        AddPrint(g, cells.join(tab));
        if (lPageLineNumber[1] == 2)
            PrintJob::HeardFootPrint(g, 0, 0, Title(), monthText);
    };
    for (const ledger::TrialBalanceLine& l : tb.lines)
        addRow({l.account.name, amount(l.carried), amount(l.debit), amount(l.credit), amount(l.balance),
                amount(l.debitBalance), amount(l.creditBalance), amount(l.cumulativeDebit),
                amount(l.cumulativeCredit)});

    // The 合計 row set apart by a rule, as the ledger's 当月合計.
    ruleUnderLine(g, lPageLineNumber[1]);
    const ledger::TrialBalanceLine& t = tb.total;
    addRow({QStringLiteral("合　　計"),
            {},
            amount(t.debit),
            amount(t.credit),
            {},
            amount(t.debitBalance),
            amount(t.creditBalance),
            amount(t.cumulativeDebit),
            amount(t.cumulativeCredit)});
    ListPrint(g, lPageLineNumber[1]);
    // Under the last frame, so that no rule or header of a page break takes the colour.
    qint64 noteLine = lPageLineNumber[1] + 1;
    for (const QString& note : {UnbalancedNote(tb), SumsNote(tb)}) {
        if (note.isEmpty())
            continue;
        g.setColor(kUnbalanced);
        OutPrintP(g, lPrintData[6], lPrintData[7] + lPrintData[4] * noteLine++, note, QStringLiteral("L"));
        g.setColor(Qt::black);
    }
    const int pages = static_cast<int>(lPageLineNumber[0]);
    gScreenX = 0;
    gScreenY = 0;
    return pages;
}

QSizeF LayoutExtent(Canvas& g) {
    // The foot sits where the ledgers' does.
    const double height = PrintJob::LayoutExtent(g).height();
    openTable(g);
    const qint64 table = FunctionM::lSegmentSize[FunctionM::lSegmentNumber];
    const qint64 companyAt = kTableShift + FunctionM::lSegmentSize[6] + kCompanyNameOffset;
    FunctionM::gScreenX = FunctionM::gScreenY = 0;
    g.setFont(QStringLiteral("ＤＦ隷書体"), 14, false);
    const double right =
        std::max<double>(table + 2 * kTableShift, companyAt + g.textWidth(PrintJob::CompanyName()));
    return {std::ceil(right), height};
}

} // namespace TrialBalancePrint

namespace {

bool paintTrialBalance(QPagedPaintDevice& device, int resolution, const QRectF& area,
                       const ledger::TrialBalance& balance, const QString& monthText) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter starts at the printable area's top left; work in points.
    QPainterCanvas probe(painter, area.width(), area.height());
    const double scale = FitScale(area.size(), TrialBalancePrint::LayoutExtent(probe));
    const double pointsToDevice = resolution / 72.0;
    painter.scale(pointsToDevice * scale, pointsToDevice * scale);
    QPainterCanvas canvas(painter, area.width() / scale, area.height() / scale);
    canvas.setColor(Qt::black);
    canvas.onNextPage = [&device] { return device.newPage(); };
    TrialBalancePrint::Print(canvas, balance, monthText);
    painter.end();
    return true;
}

} // namespace

bool PrintTrialBalanceToPrinter(QPrinter& printer, const ledger::TrialBalance& balance,
                                const QString& monthText) {
    return paintTrialBalance(printer, printer.resolution(),
                             printer.pageLayout().paintRect(QPageLayout::Point), balance, monthText);
}

bool PrintTrialBalanceToPdf(const QString& file, const ledger::TrialBalance& balance,
                            const QString& monthText, const QString& printSettings, QString* error) {
    return WritePdf(
        file, TrialBalancePrint::Title(), printSettings,
        [&](QPagedPaintDevice& device, int resolution, const QRectF& area) {
            return paintTrialBalance(device, resolution, area, balance, monthText);
        },
        error);
}
