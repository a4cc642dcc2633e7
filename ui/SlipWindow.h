#pragma once
// 振替伝票: the whole slip behind a ledger line, as the slip-entry program
// holds it: its number and date, every line (借方科目, 借方金額, 摘要, 摘要2,
// 貸方科目, 貸方金額, 部門) with the line of the chosen ledger row marked, and
// the slip's sums in boxes under their columns: its report in a report window. Any window that knows a slip
// (the ledger window, the books check, a search) opens it through ShowSlipWindow.

#include "ReportWindow.h"
#include "SlipSheet.h"

#include <memory>

class QLabel;

class SlipWindow : public ReportWindow {
    Q_OBJECT

  public:
    explicit SlipWindow(QWidget* parent = nullptr);

    // Shows slip `slipNumber` of the month with line `markedLine` marked (0:
    // none). False (the window unchanged) when the month has no such slip.
    bool ShowSlip(std::shared_ptr<const ledger::ParsedMonth> month, int slipNumber, int markedLine);

    const ledger::SlipSheet& Sheet() const { return m_sheet; }
    const std::shared_ptr<const ledger::ParsedMonth>& Month() const { return m_month; }

    // The slip read again from its month's books, its line still marked.
    void ReloadBooks() override;

    QLabel* NumberField;
    QLabel* DateField;
    ViewList* SlipList;
    QScrollBar* SlipListScrollBar;
    QLabel* DebitSum;
    QLabel* CreditSum;
    QLabel* EndNote; // 貸借一致 / 貸借不一致 (...)

  private:
    std::shared_ptr<const ledger::ParsedMonth> m_month;
    ledger::SlipSheet m_sheet;
    // The slip the window is for, and its marked line: kept while the slip is
    // gone from rewritten books, so that it shows again when it is back.
    int m_slipNumber = 0;
    int m_markedLine = 0;
};

// Opens (or brings forward) the parent's slip window on slip `slipNumber` of
// the month, line `markedLine` marked. A parent keeps one slip window, which
// goes with it; without a parent each call makes a window that deletes itself
// when closed. Returns the window, or nullptr (nothing shown) when the month
// has no such slip.
SlipWindow* ShowSlipWindow(QWidget* parent, std::shared_ptr<const ledger::ParsedMonth> month, int slipNumber,
                           int markedLine);
