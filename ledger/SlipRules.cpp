/*
 * Implements the two readings a ledger line and a search hit share. AccountMatcher decides once,
 * when it is built, whether its name compares as MacJapanese bytes or as decoded text. A date's
 * day is its last two characters as a number, truncated towards zero, and 0 when that is not 1 to
 * 31. SlipDay works on the raw bytes when they end in digits or are all ASCII, and decodes the
 * text only otherwise.
 */
#include "SlipRules.h"

#include "FunctionM.h"
#include "MacJapanese.h"

#include <algorithm>

namespace ledger {

AccountMatcher::AccountMatcher(const QString& name) : m_name(name) {
    const QByteArray encoded = macjapanese::Encode(name);
    // Bytes are used only when encoding and then decoding gives back the same name; any other name
    // is compared by matches as decoded text.
    m_byBytes = macjapanese::Decode(encoded) == name;
    m_bytes = encoded.toStdString();
}

namespace {
int dayOf(double value) {
    // Truncation goes towards zero, so 5.9 gives 5, while 0, 32 or a negative day give 0.
    const qint64 day = FunctionM::Trunc(value);
    return day >= 1 && day <= 31 ? static_cast<int>(day) : 0;
}
} // namespace

int DayOfDateText(QStringView date) {
    // Only the last two characters count: "2014-04-12" gives "12" and so 12; a one-character date
    // is read whole.
    return dayOf(FunctionM::TextToNumber(date.right(std::min<qsizetype>(2, date.size()))));
}

int SlipDay(BookText date) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Two trailing ASCII digits give the day straight from the bytes: "...05" gives 5 and "...45"
    // gives 0.
    const size_t n = date.size();
    // Digits are never the second byte of a double-byte character, so trailing
    // digits are the last characters as they stand.
    if (n >= 2 && digit(date[n - 1]) && digit(date[n - 2]))
        return dayOf((date[n - 2] - '0') * 10 + (date[n - 1] - '0'));
    // A date of a single digit, such as "7", is that day.
    if (n == 1 && digit(date[0]))
        return dayOf(date[0] - '0');
    const bool ascii =
        std::all_of(date.begin(), date.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        // In an all-ASCII text each byte is one character, so the last two bytes are the last two
        // characters; an empty date gives an empty tail.
        const BookText tail = date.substr(n - std::min<size_t>(2, n));
        return dayOf(FunctionM::TextToNumber(tail.data(), tail.data() + tail.size()));
    }
    // Only texts with non-ASCII bytes that do not end in two digits are decoded.
    return DayOfDateText(DecodeText(date));
}

} // namespace ledger
