#pragma once
// 仕訳帳 of a run of months: the journal's report in a report window. The
// first and last month at the top (the ledger window's month to begin with)
// and 表示; every slip line of the months in the search's order, each month
// closed by its 月計 and 累計 rows, the 合計 in the band under the grid; a
// double-click opens the line's slip; 印刷..., CSV保存... and 閉じる.

#include "Month.h"
#include "ReportWindow.h"
#include "Search.h"

class QDateEdit;
class QLabel;

class JournalWindow : public ReportWindow {
    Q_OBJECT

  public:
    // basicPath: the data folder (ending with "/"); monthText: the ledger
    // window's month ("2014年04月現在"), the period's first and last month.
    JournalWindow(const QString& basicPath, const QString& monthText, QWidget* parent = nullptr);

    QDateEdit* FromMonth;
    QDateEdit* ToMonth;
    QPushButton* ShowButton; // 表示
    ViewList* JournalList;
    QLabel* Note; // what could not be read, or why the period is refused; empty when none

    // Reads and shows the months from first to last; false (the journal
    // unchanged, the reason in Note) when first is after last.
    bool ShowPeriod(const ledger::Month& first, const ledger::Month& last);
    // The period shown read again, at the same place (not the months in the boxes, until 表示).
    void ReloadBooks() override;
    // The lines shown, with their parsed months (for opening a slip).
    const ledger::SearchResult& Lines() const { return m_lines; }
    // Opens the slip of grid row `row`; nullptr when the row is no slip line.
    QWidget* OpenSlip(qint64 row);

  protected:
    // "仕訳帳_2014-04_2015-03.csv"
    QString SuggestedCsvName() const override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString m_basicPath;
    ledger::Month m_first, m_last;
    ledger::SearchResult m_lines;
};

// Opens a journal window over the month of the ledger window; it deletes
// itself when closed.
JournalWindow* OpenJournalWindow(QWidget* parent, const QString& basicPath, const QString& monthText);
