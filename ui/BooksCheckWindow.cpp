#include "BooksCheckWindow.h"

#include "AmountCells.h"
#include "FunctionM.h"
#include "Ledger.h"
#include "SlipWindow.h"
#include "ViewList.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <array>

namespace {
constexpr int kGridLeft = 20, kGridTop = 92, kGridWidth = 944, kGridHeight = 440;
constexpr int kAmountWidth = 13;

QString amountCell(const std::optional<qint64>& v) {
    return v ? ledger::PadAmountText(ledger::FormatYen(*v), kAmountWidth) : QString();
}
QString numberCell(int n, int width) {
    return n > 0 ? FunctionM::SpaceSup(QString::number(n), width) : QString();
}
} // namespace

QString BooksCheckWindow::SummaryText(const ledger::BooksCheckResult& result) {
    std::array<int, ledger::kFindingKinds> counts{};
    for (const ledger::Finding& f : result.findings)
        ++counts[static_cast<size_t>(f.kind)];
    QStringList parts;
    for (int k = 0; k < ledger::kFindingKinds; ++k)
        if (counts[static_cast<size_t>(k)] > 0)
            parts << QStringLiteral("%1 %2件")
                         .arg(ledger::FindingKindName(static_cast<ledger::FindingKind>(k)))
                         .arg(counts[static_cast<size_t>(k)]);
    QString text =
        parts.isEmpty() ? QStringLiteral("問題は見つかりませんでした") : parts.join(QStringLiteral("　"));
    if (result.monthsChecked == 0)
        text += QStringLiteral("（この月の振替伝票も繰越もありません）");
    for (const QString& path : result.unreadableFiles)
        text += QStringLiteral("　読めないファイルがあります: %1").arg(path);
    return text;
}

BooksCheckWindow::BooksCheckWindow(const QString& basicPath, const QString& monthText, QWidget* parent)
    : ViewWindow(QStringLiteral("BooksCheckWindow"), QStringLiteral("帳簿チェック"), QSize(1000, 600),
                 parent),
      m_basicPath(basicPath), m_monthText(monthText) {
    m_result = ledger::CheckBooks(basicPath, ledger::Chart(basicPath), {monthText}, m_months);

    AddLabel(QStringLiteral("Title"), QStringLiteral("帳簿チェック"), {20, 16, 300, 34}, 24);
    AddBox(QStringLiteral("DateBox"), {425, 14, 265, 32}, QColor(242, 242, 242));
    DateField = AddLabel(QStringLiteral("DateField"), monthText, {431, 16, 250, 26}, 24);
    CloseButton = AddButton(QStringLiteral("CloseButton"), QStringLiteral("閉じる"), {836, 14, 128, 36});
    const bool clean = m_result.findings.empty() && m_result.unreadableFiles.isEmpty();
    Summary = AddLabel(QStringLiteral("Summary"), SummaryText(m_result), {20, 58, 944, 28}, 18, Qt::AlignLeft,
                       clean ? Qt::black : AlarmColor());

    FindingList = new ViewList(this);
    FindingList->setObjectName(QStringLiteral("FindingList"));
    FindingList->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
    ConfigureViewList(*FindingList, QStringLiteral("10,5,4,14,13,13,38"),
                      QStringLiteral("種　類,伝票,行,科　目,借　方,貸　方,内　　容"),
                      QStringLiteral("l,r0,r0,l,r0,r0,l"));
    KeepAmountsWhole(*FindingList, {5, 6});
    FindingListScrollBar = new QScrollBar(Qt::Vertical, this);
    FindingListScrollBar->setObjectName(QStringLiteral("FindingListScrollBar"));
    FindingListScrollBar->setGeometry(kGridLeft + kGridWidth, kGridTop, 16, kGridHeight);
    FindingList->AttachScrollBar(FindingListScrollBar);

    TextTable& cell = FindingList->Cell;
    int row = 0;
    for (const ledger::Finding& f : m_result.findings) {
        ++row;
        cell(row, 1) = ledger::FindingKindName(f.kind);
        cell(row, 2) = numberCell(f.slip, 5);
        cell(row, 3) = numberCell(f.line, 4);
        cell(row, 4) = f.account;
        cell(row, 5) = amountCell(f.debit);
        cell(row, 6) = amountCell(f.credit);
        cell(row, 7) = f.detail;
    }
    cell.setUsedRows(row);
    FindingList->FitScrollBar();

    AddLabel(QStringLiteral("Hint"), QStringLiteral("伝票のある行をダブルクリックすると振替伝票を開きます"),
             {20, kGridTop + kGridHeight + 10, 944, 24}, 14, Qt::AlignRight, QColor(89, 89, 89));

    connect(FindingList, &ViewList::RowDoubleClicked, this, [this](qint64 r) { OpenFinding(r); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

bool BooksCheckWindow::OpenFinding(qint64 row) {
    if (row < 1 || static_cast<size_t>(row) > m_result.findings.size())
        return false;
    const ledger::Finding& f = m_result.findings[static_cast<size_t>(row) - 1];
    if (f.slip < 1)
        return false;
    return ShowSlipWindow(this, m_months.Month(m_basicPath, m_monthText), f.slip, f.line) != nullptr;
}
