/*
 * Lays out the slip window once, then fills it one slip at a time. ShowSlip reads the sheet from a
 * parsed month, fills the number, the date, the grid and the two sum boxes, and starts following
 * that month's books. ReloadBooks loads the month again from disk and calls ShowSlip. If the slip
 * is no longer there, it blanks the window but keeps the slip number and marked line it is waiting
 * for. ShowSlipWindow reuses a parent's direct-child slip window or makes a new one, and deletes a
 * window it just made when the slip cannot be shown.
 */
#include "SlipWindow.h"

#include "MonthReports.h"
#include "MonthText.h"
#include "ViewList.h"

#include <QLabel>
#include <QScrollBar>

namespace {
// The grid's place in window pixels; the sum boxes and the end note below are placed from these
// values.
constexpr int kGridLeft = 20, kGridTop = 58, kGridWidth = 904, kGridHeight = 300;
} // namespace

SlipWindow::SlipWindow(QWidget* parent)
    : ReportWindow(QStringLiteral("SlipWindow"), QStringLiteral("振替伝票"), QSize(960, 444), parent) {
    AddLabel(QStringLiteral("Title"), QStringLiteral("振替伝票"), {20, 16, 160, 34}, 24);
    AddBox(QStringLiteral("NumberBox"), {200, 14, 160, 32}, QColor(242, 242, 242));
    NumberField = AddLabel(QStringLiteral("NumberField"), QString(), {206, 16, 150, 26}, 20);
    AddBox(QStringLiteral("DateBox"), {370, 14, 250, 32}, QColor(242, 242, 242));
    DateField = AddLabel(QStringLiteral("DateField"), QString(), {376, 16, 240, 26}, 20);
    AddCloseButton({812, 14, 128, 36});

    AddGrid(QStringLiteral("SlipList"), {kGridLeft, kGridTop, kGridWidth, kGridHeight},
            ReportTotals::ByWindow);
    SlipList = Grid;
    SlipListScrollBar = GridScrollBar;
    // An empty report gives the grid its columns before any slip is shown, so ColumnLeft and
    // ColumnPixels below have real widths to measure.
    ShowReport(ledger::SlipReport({}, {})); // the columns, before any slip

    // The sums sit under the two amount columns, as the ledger window's 当月合計 boxes.
    const int sumTop = kGridTop + kGridHeight + 12;
    // Grid columns 3 and 7 give the left edges of the debit and credit boxes. Both boxes take
    // column 3's width plus one pixel.
    const int debitLeft = kGridLeft + static_cast<int>(SlipList->ColumnLeft(3));
    const int creditLeft = kGridLeft + static_cast<int>(SlipList->ColumnLeft(7));
    const int boxWidth = static_cast<int>(SlipList->ColumnPixels(3)) + 1;
    AddLabel(QStringLiteral("SumCaption"), QStringLiteral("合　　計"), {debitLeft - 110, sumTop, 100, 24}, 16,
             Qt::AlignRight, QColor(89, 89, 89));
    AddBox(QStringLiteral("DebitSumBox"), {debitLeft, sumTop, boxWidth, 24}, QColor(216, 216, 216));
    DebitSum = AddLabel(QStringLiteral("DebitSum"), QString(), {debitLeft + 4, sumTop + 1, boxWidth - 10, 22},
                        16, Qt::AlignRight);
    AddBox(QStringLiteral("CreditSumBox"), {creditLeft, sumTop, boxWidth, 24}, QColor(216, 216, 216));
    CreditSum = AddLabel(QStringLiteral("CreditSum"), QString(),
                         {creditLeft + 4, sumTop + 1, boxWidth - 10, 22}, 16, Qt::AlignRight);
    EndNote = AddLabel(QStringLiteral("EndNote"), QString(), {20, sumTop + 34, 600, 24}, 16);
}

// Every check comes before any member is touched, so a failed call leaves the window showing what
// it showed.
bool SlipWindow::ShowSlip(std::shared_ptr<const ledger::ParsedMonth> month, int slipNumber, int markedLine) {
    if (!month)
        return false;
    std::optional<ledger::SlipSheet> sheet = ledger::ReadSlipSheet(*month, slipNumber);
    if (!sheet)
        return false;
    m_month = std::move(month);
    m_sheet = std::move(*sheet);
    m_slipNumber = slipNumber;
    m_markedLine = markedLine;

    NumberField->setText(QStringLiteral("伝票 No.%1").arg(m_sheet.number));
    DateField->setText(QStringLiteral("日付　%1").arg(m_sheet.date));
    ShowReport(ledger::SlipReport(m_sheet, m_month->monthText()));
    // A marked line of 0, or one past the rows the report filled, leaves no row marked.
    if (markedLine >= 1 && markedLine <= SlipList->Cell.usedRows())
        SlipList->MarkRow(markedLine);

    // The sums of the report's 合計 row, in the boxes under their columns.
    const ledger::ReportRow* total = ShownReport().firstOf(ledger::RowKind::Total);
    const ledger::ReportCell& debit = total->cells[2];
    const ledger::ReportCell& credit = total->cells[6];
    DebitSum->setText(ledger::FormatYen(debit.value.value_or(0)));
    CreditSum->setText(ledger::FormatYen(credit.value.value_or(0)));
    // A balanced slip's end note is grey; any other ending is in the alarm color, and so is each
    // sum whose cell carries an alarm.
    const bool balanced = m_sheet.end == ledger::SlipEnd::Balanced;
    EndNote->setText(ledger::SlipEndText(m_sheet));
    SetLabelColor(EndNote, balanced ? QColor(89, 89, 89) : AlarmColor());
    SetLabelColor(DebitSum, debit.alarm ? AlarmColor() : Qt::black);
    SetLabelColor(CreditSum, credit.alarm ? AlarmColor() : Qt::black);
    setWindowTitle(QStringLiteral("振替伝票 %1 No.%2")
                       .arg(ledger::MonthArgument(m_month->monthText()))
                       .arg(m_sheet.number));
    // Only a month that came from a books folder is followed for changes.
    if (!m_month->basicPath().isEmpty())
        FollowBooks(m_month->basicPath(), {m_month->monthText()});
    return true;
}

void SlipWindow::ReloadBooks() {
    if (!m_month || m_month->basicPath().isEmpty())
        return;
    // The grid's marked row is carried over only while the sheet on screen is the slip the window
    // is for, since the user may have moved it; otherwise the remembered line is used.
    const GridPlace place = Place();
    const bool shown = m_sheet.number == m_slipNumber;
    const int marked = shown ? static_cast<int>(place.marked) : m_markedLine;
    // The month is loaded again with the same folder, month and division, so the same slip number
    // is looked up in the rewritten books.
    std::shared_ptr<const ledger::ParsedMonth> month = ledger::ParsedMonth::Load(
        m_month->basicPath(), m_month->monthText(), m_month->divisionIndex(), m_month->divisionName());
    if (ShowSlip(month, m_slipNumber, marked)) {
        if (shown)
            RestorePlace(place);
        return;
    }
    // The slip is gone from the rewritten books: nothing of it is shown as if
    // it were still there, and the window waits for it under its number.
    m_month = std::move(month);
    m_sheet = {};
    m_markedLine = marked;
    ShowReport(ledger::SlipReport({}, {}));
    DateField->clear();
    DebitSum->clear();
    CreditSum->clear();
    EndNote->setText(
        QStringLiteral("伝票 No.%1 はこの月の振替伝票にありません（書き換えられました）").arg(m_slipNumber));
    SetLabelColor(EndNote, AlarmColor());
}

SlipWindow* ShowSlipWindow(QWidget* parent, std::shared_ptr<const ledger::ParsedMonth> month, int slipNumber,
                           int markedLine) {
    // Only a direct child of the parent is looked for; with no parent, every call makes a new
    // window.
    SlipWindow* window =
        parent ? parent->findChild<SlipWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const bool made = window == nullptr;
    if (made) {
        window = new SlipWindow(parent);
        // A window with a parent lives as long as the parent and is reused; a window without a
        // parent deletes itself when closed.
        if (!parent)
            window->setAttribute(Qt::WA_DeleteOnClose);
        window->PlaceOver(parent);
    }
    // When the slip cannot be shown, a window made here is deleted. A reused window is left as
    // ShowSlip left it, unchanged.
    if (!window->ShowSlip(std::move(month), slipNumber, markedLine)) {
        if (made)
            delete window;
        return nullptr;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
