#pragma once
// 帳簿チェック of one month: the findings in file order with the count of
// each kind (or 問題は見つかりませんでした) in a report window with
// CSV保存...; a double-click on a finding that names a slip opens that slip.

#include "BooksCheck.h"
#include "ReportWindow.h"

class QLabel;

class BooksCheckWindow : public ReportWindow {
    Q_OBJECT

  public:
    // Checks the month of the data folder at once (all divisions).
    BooksCheckWindow(const QString& basicPath, const QString& monthText, QWidget* parent = nullptr);

    const ledger::BooksCheckResult& Result() const { return m_result; }

    QLabel* DateField;
    QLabel* Summary; // the count of each kind, or that there is nothing
    ViewList* FindingList;
    QScrollBar* FindingListScrollBar;

    // The summary text of a check: "貸借不一致 1件　未登録科目 2件" or
    // "問題は見つかりませんでした" (noting a month without books), then any
    // file that could not be read.
    static QString SummaryText(const ledger::BooksCheckResult& result);

    // Opens the slip of finding `row` (from 1); false when it names none.
    bool OpenFinding(qint64 row);

    // The month checked again as its books are now, at the same place.
    void ReloadBooks() override;

  private:
    void Check();
    QString m_basicPath, m_monthText;
    ledger::MonthCache m_months{2};
    ledger::BooksCheckResult m_result;
};
