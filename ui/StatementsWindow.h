#pragma once
// 決算書: the 貸借対照表 and the 損益計算書 in a report window, one tab each;
// the fiscal year and the month (and for the 損益計算書 the first month),
// 前期比較, and in red what is unsettled or does not agree. A double-click on an
// account opens its 期間元帳 for the statement's months; 印刷... prints the
// 貸借対照表 in 勘定式 on A4 landscape and the 損益計算書 in 報告式 on A4
// portrait; CSV保存... writes what the command line writes; 科目区分... opens the
// classification, and the statements follow it and the books.

#include "ReportWindow.h"
#include "Statements.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTabBar;
class Mototyou;

class StatementsWindow : public ReportWindow {
    Q_OBJECT

  public:
    // basicPath: the data folder; month: the month the statements are made to.
    StatementsWindow(const QString& basicPath, const ledger::Month& month, QWidget* parent = nullptr);

    QTabBar* Tabs;          // 貸借対照表 / 損益計算書
    QSpinBox* YearBox;      // the fiscal year
    QComboBox* FromBox;     // the 損益計算書's first month (4月 … 3月)
    QComboBox* MonthBox;    // the month (4月 … 3月)
    QCheckBox* CompareBox;  // 前期比較
    QCheckBox* TriangleBox; // a loss with △ instead of its name
    QPushButton* ClassesButton;
    QLabel* Note; // red: unsettled classes, a difference, unreadable books

    const ledger::Statement& Shown() const { return m_statement; }
    ledger::StatementKind Kind() const;
    // Chooses what the controls choose, and builds the statement.
    void ShowStatement(ledger::StatementKind kind, const ledger::Month& from, const ledger::Month& to,
                       bool compare);
    // The books (and the classes) read again, at the same place.
    void ReloadBooks() override;
    // 印刷...: the page options, the print dialog on the statement's sheet, the paper.
    void PrintStatement();

  signals:
    // A double-click on an account: its 期間元帳 from .. to.
    void PeriodLedgerChosen(const QString& account, const ledger::Month& from, const ledger::Month& to);
    void ClassesChosen();

  protected:
    QString SuggestedCsvName() const override;

  private:
    void Rebuild();
    ledger::Month chosenMonth(const QComboBox* box) const;
    QString m_basicPath;
    ledger::Statement m_statement;
    bool m_building = false;
};

// The menu entry 決算書... of the ledger window: the statements to the
// window's month, a double-click opening the account's 期間元帳.
void InstallStatementsWindow(Mototyou& window);
StatementsWindow* OpenStatementsWindow(Mototyou& window);
