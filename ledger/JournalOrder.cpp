/*
 * Orders a month's slips for the journal by the day each one is booked on, using a stable sort
 * that keeps the file's order within a day.
 */
#include "JournalOrder.h"

#include "Month.h"

#include <QDate>

#include <algorithm>

namespace ledger {

int LastDayOf(const ParsedMonth& month) {
    const std::optional<Month> m = Month::FromLabel(month.monthText());
    return m ? QDate(m->year, m->month, 1).daysInMonth() : 0;
}

std::vector<JournalSlip> JournalSlipOrder(const ParsedMonth& month, const std::vector<int>* only) {
    const int lastDay = LastDayOf(month);
    const std::vector<SlipRecord>& slips = month.slips().slips;
    // With only, the count and the slip indices come from it, and each index must be valid for
    // slips.
    const size_t count = only ? only->size() : slips.size();
    std::vector<JournalSlip> order;
    order.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const int index = only ? (*only)[i] : static_cast<int>(i);
        const SlipRecord& slip = slips[static_cast<size_t>(index)];
        if (slip.lineCount == 0)
            continue;
        // In April (30 days), a slip dated 4/31 has day 31 > 30: it is booked on day 30 and,
        // sorting as kLateDay, comes after every slip of day 30.
        const bool late = slip.day < 1 || slip.day > lastDay;
        order.push_back({index, late ? lastDay : slip.day, late});
    }
    // Within a day the file's order; the late slips after the last day's.
    std::stable_sort(order.begin(), order.end(),
                     [](const JournalSlip& a, const JournalSlip& b) { return a.sortDay() < b.sortDay(); });
    return order;
}

} // namespace ledger
