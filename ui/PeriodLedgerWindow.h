#pragma once
// 期間元帳: one account's ledger over a period of months in a grid with the
// main list's look, the 月計 and 累計 rows of each month set apart. The
// account list holds the chart's accounts in chart order; the first and last
// month choose the period (within one fiscal year). 印刷... prints it through
// the month ledgers' print path, CSV保存... writes its CSV.

#include "OutputDialogs.h"
#include "PeriodLedger.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QScrollBar;
class aList;

class PeriodLedgerWindow : public QWidget {
    Q_OBJECT

  public:
    // basicPath: the data folder; monthText: the ledger window's month, whose
    // fiscal year the period starts in (April to that month).
    PeriodLedgerWindow(const QString& basicPath, const QString& monthText, QWidget* parent = nullptr);

    QLabel* KamokuName; // the account shown
    QComboBox* FirstMonth;
    QComboBox* LastMonth;
    QPushButton* PrintButton; // 印刷...
    QPushButton* CsvButton;   // CSV保存...
    QListWidget* AccountList;
    aList* PeriodList;
    QScrollBar* PeriodListScrollBar;
    QLabel* Message; // why a period is refused

    // Background of the rows set apart in the grid.
    static QColor MonthTotalColor();
    static QColor CumulativeColor();

    // Chooses the account by name / the period by its months (as a user's
    // choice in the list and the boxes does); false when there is no such choice.
    bool SelectAccount(const QString& name);
    bool SelectPeriod(int firstYear, int firstMonth, int lastYear, int lastMonth);

    // The ledger shown (empty while no account or no valid period is chosen).
    const ledger::PeriodLedger& Ledger() const { return m_ledger; }
    std::optional<ledger::Period> CurrentPeriod() const { return m_period; }

    // The platform's print dialog; true when the user chose to print. Replaceable for tests.
    std::function<bool(QPrinter&)> choosePrinter;
    // The save dialog: the file and its encoding, nothing when cancelled. Replaceable for tests.
    using CsvTarget = ::CsvTarget;
    std::function<std::optional<CsvTarget>(const QString& suggestedName)> chooseCsvFile;
    // Where errors go: a message box unless replaced.
    std::function<void(const QString&)> reportError;

    void Rebuild();
    void PrintButton_Pressed();
    void CsvButton_Pressed();
    void PeriodListScrollBar_ValueChanged();

  private:
    void FillMonths(const QString& monthText);
    void ShowLedger();
    QString m_basicPath;
    ledger::MonthCache m_cache{12};
    std::vector<ledger::ChartAccount> m_accounts;
    std::optional<ledger::Period> m_period;
    ledger::PeriodLedger m_ledger;
};

// Opens the window (deleted when closed) over the ledger window `parent`.
PeriodLedgerWindow* OpenPeriodLedgerWindow(QWidget* parent, const QString& basicPath,
                                           const QString& monthText);
