#pragma once
// 月次推移表 of a fiscal year: its report in a report window — the year, the
// form (残高 / 発生額), the grid of accounts down and months across — and
// under the grid the chart of the marked account's twelve months, redrawn as
// the mark moves. A double-click on a month's cell asks for that account's
// ledger of that month. 印刷... prints the table and the charts chosen (A4
// landscape unless the print dialog says otherwise); CSV保存... writes the CSV.

#include "ReportWindow.h"
#include "Trend.h"

#include <functional>
#include <optional>

class Mototyou;
class QChart;
class QChartView;
class QLabel;
class QRadioButton;
class QSpinBox;

// Which charts follow the table on paper.
enum class TrendCharts {
    None,   // the table alone
    Marked, // the marked account's
    Moving, // every account with a debit or a credit in the year
};

class TrendWindow : public ReportWindow {
    Q_OBJECT

  public:
    // basicPath: the data folder; the year's books are read at once.
    // account: the account to mark first (the ledger window's); empty: the
    // first that moved.
    TrendWindow(const QString& basicPath, int fiscalYear, const QString& account = {},
                QWidget* parent = nullptr);

    const ledger::Trend& Shown() const { return m_trend; }
    // The line of trend.lines the chart shows; nothing when no row is marked.
    std::optional<size_t> MarkedLine() const;

    // Reads the year's books again for another fiscal year.
    void ShowYear(int fiscalYear);
    void ShowForm(ledger::TrendForm form);
    // The year's books read again, the same account marked.
    void ReloadBooks() override;
    // Marks grid row `row` (from 1) and draws its chart.
    void MarkAccount(qint64 row);

    QLabel* YearLabel;
    QSpinBox* YearBox;
    QRadioButton* BalanceButton;  // 残高
    QRadioButton* MovementButton; // 発生額
    ViewList* TrendList;
    QChart* Chart;
    QChartView* ChartView;
    QLabel* Note;      // unreadable books, figures beyond what can be added; red
    QLabel* EmptyNote; // the months without books

    // Asked by 印刷... before the print dialog; nothing: cancelled. Replaceable for tests.
    std::function<std::optional<TrendCharts>()> chooseCharts;
    // 印刷...: which charts, the print dialog (A4 landscape to begin with), then the pages.
    void PrintTrend();

  signals:
    // A double-click on a month's cell (前期繰越: April's).
    void LedgerChosen(const QString& monthText, const QString& account);

  protected:
    QString SuggestedCsvName() const override;

  private:
    void Rebuild();
    void DrawChart();
    QString m_basicPath;
    ledger::Trend m_trend;
    ledger::TrendForm m_form = ledger::TrendForm::Balance;
};

// The menu entry 月次推移表... of the ledger window: opens the trend of the
// window's fiscal year (replacing an earlier one) with its account marked, and
// shows a double-clicked month's ledger in the window.
void InstallTrendWindow(Mototyou& window);
TrendWindow* OpenTrendWindow(Mototyou& window);
