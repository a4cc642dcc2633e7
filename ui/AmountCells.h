#pragma once
// Amount columns of the grids: an amount is never cut to its column, and one
// that is not a plain number ("5000円", "１２３", "12.5") is shown in red, for
// the ledger counts it as something other than what it shows.

#include <initializer_list>

class aList;

// The columns' texts are drawn whole, narrowed when wider than the column.
void KeepAmountsWhole(aList& list, std::initializer_list<int> columns);
// Non-empty cells of the columns that are not plain amounts are drawn in red.
void MarkOddAmounts(aList& list, std::initializer_list<int> columns);
