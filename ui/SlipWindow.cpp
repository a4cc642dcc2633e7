#include "SlipWindow.h"

#include "AmountCells.h"
#include "FunctionM.h"
#include "Ledger.h"
#include "MonthText.h"
#include "RectangleShape.h"
#include "ViewList.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int kGridLeft = 20, kGridTop = 58, kGridWidth = 904, kGridHeight = 300;
constexpr int kAmountWidth = 12;

QString amountCell(const std::optional<qint64>& v) {
    return v ? ledger::PadAmountText(ledger::FormatYen(*v), kAmountWidth) : QString();
}

QString endText(const ledger::SlipSheet& sheet) {
    switch (sheet.end) {
    case ledger::SlipEnd::EndOfFile:
        return QStringLiteral("貸借不一致（ファイル末尾まで合いません）");
    case ledger::SlipEnd::LineLimit:
        return QStringLiteral("貸借不一致（%1行で打ち切り）").arg(ledger::kSlipLineLimit);
    default:
        return QStringLiteral("貸借一致");
    }
}

} // namespace

SlipWindow::SlipWindow(QWidget* parent)
    : ViewWindow(QStringLiteral("SlipWindow"), QStringLiteral("振替伝票"), QSize(960, 444), parent) {
    AddLabel(QStringLiteral("Title"), QStringLiteral("振替伝票"), {20, 16, 160, 34}, 24);
    AddBox(QStringLiteral("NumberBox"), {200, 14, 160, 32}, QColor(242, 242, 242));
    NumberField = AddLabel(QStringLiteral("NumberField"), QString(), {206, 16, 150, 26}, 20);
    AddBox(QStringLiteral("DateBox"), {370, 14, 250, 32}, QColor(242, 242, 242));
    DateField = AddLabel(QStringLiteral("DateField"), QString(), {376, 16, 240, 26}, 20);
    CloseButton = AddButton(QStringLiteral("CloseButton"), QStringLiteral("閉じる"), {812, 14, 128, 36});

    SlipList = new ViewList(this);
    SlipList->setObjectName(QStringLiteral("SlipList"));
    SlipList->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
    ConfigureViewList(*SlipList, QStringLiteral("3,12,12,28,8,12,12,4"),
                      QStringLiteral("行,借方科目,借方金額,摘　　　要,摘要2,貸方科目,貸方金額,部門"),
                      QStringLiteral("r0,l,r0,l,l,l,r0,l"));
    KeepAmountsWhole(*SlipList, {3, 7});
    SlipListScrollBar = new QScrollBar(Qt::Vertical, this);
    SlipListScrollBar->setObjectName(QStringLiteral("SlipListScrollBar"));
    SlipListScrollBar->setGeometry(kGridLeft + kGridWidth, kGridTop, 16, kGridHeight);
    SlipList->AttachScrollBar(SlipListScrollBar);

    // The sums sit under the two amount columns, as the ledger window's 当月合計 boxes.
    const int sumTop = kGridTop + kGridHeight + 12;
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

    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

bool SlipWindow::ShowSlip(std::shared_ptr<const ledger::ParsedMonth> month, int slipNumber, int markedLine) {
    if (!month)
        return false;
    std::optional<ledger::SlipSheet> sheet = ledger::ReadSlipSheet(*month, slipNumber);
    if (!sheet)
        return false;
    m_month = std::move(month);
    m_sheet = std::move(*sheet);

    NumberField->setText(QStringLiteral("伝票 No.%1").arg(m_sheet.number));
    DateField->setText(QStringLiteral("日付　%1").arg(m_sheet.date));
    TextTable& cell = SlipList->Cell;
    cell.clear(1, cell.rowBound(), 1, 8);
    int row = 0;
    for (const ledger::SlipSheetLine& l : m_sheet.lines) {
        ++row;
        cell(row, 1) = FunctionM::SpaceSup(QString::number(l.number), 3);
        cell(row, 2) = l.debitAccount;
        cell(row, 3) = amountCell(l.debitAmount);
        cell(row, 4) = l.description;
        cell(row, 5) = l.text2;
        cell(row, 6) = l.creditAccount;
        cell(row, 7) = amountCell(l.creditAmount);
        cell(row, 8) = l.division;
    }
    cell.setUsedRows(row);
    SlipList->TopIndex = 1;
    SlipListScrollBar->setValue(1);
    SlipList->FitScrollBar();
    SlipList->ClickPosY = 0;
    if (markedLine >= 1 && markedLine <= row)
        SlipList->MarkRow(markedLine);
    SlipList->update();

    DebitSum->setText(ledger::FormatYen(m_sheet.debitSum));
    CreditSum->setText(ledger::FormatYen(m_sheet.creditSum));
    const bool balanced = m_sheet.end == ledger::SlipEnd::Balanced;
    EndNote->setText(endText(m_sheet));
    SetLabelColor(EndNote, balanced ? QColor(89, 89, 89) : AlarmColor());
    SetLabelColor(DebitSum, balanced ? Qt::black : AlarmColor());
    SetLabelColor(CreditSum, balanced ? Qt::black : AlarmColor());
    setWindowTitle(QStringLiteral("振替伝票 %1 No.%2")
                       .arg(ledger::MonthArgument(m_month->monthText()))
                       .arg(m_sheet.number));
    return true;
}

SlipWindow* ShowSlipWindow(QWidget* parent, std::shared_ptr<const ledger::ParsedMonth> month, int slipNumber,
                           int markedLine) {
    SlipWindow* window =
        parent ? parent->findChild<SlipWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const bool made = window == nullptr;
    if (made) {
        window = new SlipWindow(parent);
        if (!parent)
            window->setAttribute(Qt::WA_DeleteOnClose);
        window->PlaceOver(parent);
    }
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
