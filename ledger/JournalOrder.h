#pragma once
// The journal's order of a month's slips, one rule for the search, the
// journal and the exports: by day, then by the slip's place in the month's
// file. A slip's day is SlipDay of its first line's date; a slip whose date
// gives no day of its month (4/31, an empty date) is booked on the month's
// last day and comes after that day's slips.

#include "BooksMonth.h"

#include <vector>

namespace ledger {

// Where a slip whose date is no day of its month sorts: after day 31.
inline constexpr int kLateDay = 32;

// One slip of a month in the journal's order.
struct JournalSlip {
    int index = 0;     // into slips().slips
    int day = 1;       // the day it is booked on, 1 .. the month's last day
    bool late = false; // its date is not a day of its month
    // The day it sorts by: its day, or kLateDay when late.
    int sortDay() const { return late ? kLateDay : day; }
};

// The days of the month the books are of (0 when its text names no month).
int LastDayOf(const ParsedMonth& month);

// The slips of the month in the journal's order, those without a line left
// out. With `only` (slip indices in file order), those slips alone.
std::vector<JournalSlip> JournalSlipOrder(const ParsedMonth& month, const std::vector<int>* only = nullptr);

} // namespace ledger
