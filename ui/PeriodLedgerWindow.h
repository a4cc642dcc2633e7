#pragma once
// 期間元帳: one account's ledger over a period of months in a report window:
// the grid in the main list's look, the 月計 and 累計 rows of each month set
// apart among the lines. The account list holds the chart's accounts in chart
// order; the first and last month choose the period (within one fiscal year:
// a month chosen in another fiscal year takes the other end there too).
// 印刷... asks the page options as the ledger's print dialog does and prints
// it as the month ledgers are printed; CSV保存... writes its CSV.

#include "PageStyle.h"
#include "PeriodLedger.h"
#include "ReportWindow.h"
#include "ViewList.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;

class PeriodLedgerWindow : public ReportWindow {
    Q_OBJECT

  public:
    // basicPath: the data folder; monthText: the ledger window's month, whose
    // fiscal year the period starts in (April to that month); account: the
    // account shown first (the chart's first when empty or not in the chart).
    PeriodLedgerWindow(const QString& basicPath, const QString& monthText, QWidget* parent = nullptr,
                       const QString& account = QString());

    QLabel* KamokuName; // the account shown
    QComboBox* FirstMonth;
    QComboBox* LastMonth;
    QListWidget* AccountList;
    ViewList* PeriodList;
    QScrollBar* PeriodListScrollBar;
    QLabel* Message; // why a period is refused

    // Background of the rows set apart in the grid.
    static QColor MonthTotalColor() { return SubtotalRowColor(); }
    static QColor CumulativeColor() { return TotalRowColor(); }

    // Chooses the account by name / the period by its months (as a user's
    // choice in the list and the boxes does); false when there is no such choice.
    bool SelectAccount(const QString& name);
    bool SelectPeriod(int firstYear, int firstMonth, int lastYear, int lastMonth);

    // The ledger shown (empty while no account or no valid period is chosen).
    const ledger::PeriodLedger& Ledger() const { return m_ledger; }

    void Rebuild();
    // The period's books read again, at the same place.
    void ReloadBooks() override;

  protected:
    QString SuggestedCsvName() const override;

  private:
    void FillMonths(const QString& monthText);
    // Moves `other` into the fiscal year of the month chosen in `chosen`.
    void KeepInOneYear(QComboBox* chosen, QComboBox* other);
    QString m_basicPath;
    ledger::MonthCache m_cache{12};
    std::vector<ledger::ChartAccount> m_accounts;
    std::optional<ledger::Period> m_period;
    ledger::PeriodLedger m_ledger;
};

// Opens the window (deleted when closed) over the ledger window `parent`.
PeriodLedgerWindow* OpenPeriodLedgerWindow(QWidget* parent, const QString& basicPath,
                                           const QString& monthText, const QString& account = QString());
