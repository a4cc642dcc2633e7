/*
 * Runs the books check for one month of a data folder and shows the findings in a report grid,
 * with a per-kind summary line and CSV and close buttons. Check runs once in the constructor and
 * again from ReloadBooks, which keeps the grid's place. FollowBooks registers the month's files
 * for that reload. A double-click arrives through SourceChosen at OpenFinding, which opens the
 * slip the finding names, with its month read through m_months.
 */
#include "BooksCheckWindow.h"

#include "DataFolder.h"
#include "MonthReports.h"
#include "SlipWindow.h"

#include <QLabel>

#include <array>

namespace {
// The hint label's top is derived from the grid's top and height.
constexpr int kGridLeft = 20, kGridTop = 92, kGridWidth = 944, kGridHeight = 440;
} // namespace

QString BooksCheckWindow::SummaryText(const ledger::BooksCheckResult& result) {
    // Counts are indexed by finding kind and start at zero, so every finding's kind must be below
    // kFindingKinds.
    std::array<int, ledger::kFindingKinds> counts{};
    for (const ledger::Finding& f : result.findings)
        ++counts[static_cast<size_t>(f.kind)];
    QStringList parts;
    // Kinds appear in enum order, and kinds with no findings are left out. For example, one
    // finding of kind 0 and two of kind 2 give two parts joined by a full-width space.
    for (int k = 0; k < ledger::kFindingKinds; ++k)
        if (counts[static_cast<size_t>(k)] > 0)
            parts << QStringLiteral("%1 %2件")
                         .arg(ledger::FindingKindName(static_cast<ledger::FindingKind>(k)))
                         .arg(counts[static_cast<size_t>(k)]);
    QString text =
        parts.isEmpty() ? QStringLiteral("問題は見つかりませんでした") : parts.join(QStringLiteral("　"));
    // This note is added whenever no month was checked, whatever the findings.
    if (result.monthsChecked == 0)
        text += QStringLiteral("（この月の振替伝票も繰越もありません）");
    for (const QString& path : result.unreadableFiles)
        text += QStringLiteral("　読めないファイルがあります: %1").arg(path);
    return text;
}

BooksCheckWindow::BooksCheckWindow(const QString& basicPath, const QString& monthText, QWidget* parent)
    : ReportWindow(QStringLiteral("BooksCheckWindow"), QStringLiteral("帳簿チェック"), QSize(1000, 600),
                   parent),
      m_basicPath(basicPath), m_monthText(monthText) {
    SetBooksFolder(basicPath);
    // The title comes from an empty findings report for the month, so it matches the report's own
    // title.
    AddLabel(QStringLiteral("Title"), ledger::FindingsReport({}, monthText).title, {20, 16, 300, 34}, 24);
    AddBox(QStringLiteral("DateBox"), {425, 14, 265, 32}, QColor(242, 242, 242));
    DateField = AddLabel(QStringLiteral("DateField"), monthText, {431, 16, 250, 26}, 24);
    AddCsvButton({700, 14, 128, 36});
    AddCloseButton({836, 14, 128, 36});
    Summary = AddLabel(QStringLiteral("Summary"), QString(), {20, 58, 944, 28}, 18, Qt::AlignLeft);

    AddGrid(QStringLiteral("FindingList"), {kGridLeft, kGridTop, kGridWidth, kGridHeight},
            ReportTotals::ByWindow);
    // FindingList and its scroll bar are the grid and scroll bar AddGrid created.
    FindingList = Grid;
    FindingListScrollBar = GridScrollBar;
    // The grid is filled before the double-click connection and FollowBooks are set up.
    Check();

    AddLabel(QStringLiteral("Hint"), QStringLiteral("伝票のある行をダブルクリックすると振替伝票を開きます"),
             {20, kGridTop + kGridHeight + 10, 944, 24}, 14, Qt::AlignRight, QColor(89, 89, 89));

    connect(this, &ReportWindow::SourceChosen, this,
            [this](const ledger::ReportSource&, qint64 r) { OpenFinding(r); });
    FollowBooks(basicPath, {monthText});
}

void BooksCheckWindow::Check() {
    // Without a chart every account would be 未登録科目: the window says what is missing instead.
    const QString problem = m_basicPath.isEmpty() ? QString() : DataFolder::ChartProblem(m_basicPath);
    ShowBooksProblem(problem);
    // With a chart problem the result stays empty, so the grid shows no findings and the summary
    // is blank beside the problem ShowBooksProblem shows.
    m_result = problem.isEmpty()
                   ? ledger::CheckBooks(m_basicPath, ledger::Chart(m_basicPath), {m_monthText}, m_months)
                   : ledger::BooksCheckResult();
    ShowReport(ledger::FindingsReport(m_result.findings, m_monthText));
    const bool clean = m_result.findings.empty() && m_result.unreadableFiles.isEmpty();
    Summary->setText(problem.isEmpty() ? SummaryText(m_result) : QString());
    // The summary turns to the alarm colour for a chart problem, any finding or any unreadable
    // file.
    SetLabelColor(Summary, problem.isEmpty() && clean ? Qt::black : AlarmColor());
}

void BooksCheckWindow::ReloadBooks() {
    // The grid place is saved before Check replaces the rows, then restored onto the new rows.
    const GridPlace place = Place();
    Check();
    RestorePlace(place);
}

bool BooksCheckWindow::OpenFinding(qint64 row) {
    const ledger::ReportRow* r = RowOfGrid(row);
    // A row with no report row, or whose source leads to no slip, opens nothing and returns false.
    if (!r || !r->source.leadsToSlip())
        return false;
    // The month is read from the finding's own month text through m_months, and the slip window
    // opens at the finding's slip and line.
    return ShowSlipWindow(this, m_months.Month(m_basicPath, r->source.monthText), r->source.slip,
                          r->source.line) != nullptr;
}
