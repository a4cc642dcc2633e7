#pragma once
// The month views hooked into the ledger window: the menu entries 試算表...
// and 帳簿チェック... of the window's month, the ledger that a double-click in
// the trial balance asks for, and the slip behind a double-clicked ledger line.

#include <QString>

class BooksCheckWindow;
class Mototyou;
class SlipWindow;
class TrialBalanceWindow;

// Answers the two menu entries for this window and opens the slip of a
// double-clicked ledger line (the click itself still marks the row).
void InstallMonthViews(Mototyou& window);

// The window's month at a glance; each replaces the window's earlier one.
TrialBalanceWindow* OpenTrialBalance(Mototyou& window);
BooksCheckWindow* OpenBooksCheck(Mototyou& window);

// Shows the account's ledger of the month in the window, as a click on its
// (first) button does; the window moves to that month first when it shows
// another. False when no button holds the name.
bool ShowAccountLedger(Mototyou& window, const QString& monthText, const QString& accountName);

// The slip behind grid row `row` of the displayed ledger, its line marked.
// Nothing for the carried-forward row or a row without a ledger line.
SlipWindow* OpenSlipOfRow(Mototyou& window, qint64 row);
