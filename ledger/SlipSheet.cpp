/*
 * Builds the slip window's view of one slip of a parsed month. The slip is picked by its one-based
 * place in the file, its sums are rounded to whole yen, and each line's texts are decoded. A side
 * gets an amount only when its amount text is not empty, whatever value was parsed for it.
 */
#include "SlipSheet.h"

namespace ledger {

namespace {
std::optional<qint64> amountOf(BookText text, const Amount& value) {
    // Whether the text is empty decides if there is an amount; the parsed value, rounded as the
    // ledger rounds it, decides what the amount is.
    return text.empty() ? std::nullopt : std::optional<qint64>(value.rounded());
}
} // namespace

std::optional<SlipSheet> ReadSlipSheet(const ParsedMonth& month, int number) {
    const std::vector<SlipRecord>& slips = month.slips().slips;
    // Number 0, a negative number, or one past the count of slips gives nothing rather than
    // indexing out of range.
    if (number < 1 || static_cast<size_t>(number) > slips.size())
        return std::nullopt;
    const SlipRecord& slip = slips[static_cast<size_t>(number) - 1];
    SlipSheet sheet;
    sheet.number = slip.number;
    sheet.debitSum = slip.debitSum.rounded();
    sheet.creditSum = slip.creditSum.rounded();
    sheet.end = slip.end;
    const std::span<const SlipLineRecord> lines = month.slips().linesOf(slip);
    // A slip without lines keeps an empty date.
    if (!lines.empty())
        sheet.date = DecodeText(lines.front().date);
    sheet.lines.reserve(lines.size());
    for (const SlipLineRecord& l : lines)
        sheet.lines.push_back({l.number, DecodeText(l.debitAccount), amountOf(l.debitAmount, l.debitValue),
                               DecodeText(l.description), DecodeText(l.text2), DecodeText(l.creditAccount),
                               amountOf(l.creditAmount, l.creditValue), DecodeText(l.division)});
    return sheet;
}

} // namespace ledger
