/*
 * Whole yen are added and subtracted with saturation at ±kAmountLimit instead of wrapping. Amount
 * keeps a double fraction beside its yen, and Normalized holds that fraction below 1 in size and
 * of the yen's sign after every sum. FormatAmount turns the pair back into text without rounding
 * it.
 */
#include "Yen.h"

#include "GroupedDigits.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>

namespace ledger {

namespace {

// True when a + b wraps, or when the result is the lowest qint64, which is the one value below
// -kAmountLimit.
bool addOverflows(qint64 a, qint64 b) {
    qint64 sum;
    return qAddOverflow(a, b, &sum) || sum > kAmountLimit || sum < -kAmountLimit;
}

} // namespace

Amount Amount::Normalized(qint64 yen, double fraction, bool fits) {
    if (!fits || !std::isfinite(fraction))
        return {yen, 0, fits};
    // A fraction of 1 or more moves into the yen: yen 3 with fraction 1.25 becomes yen 4 with
    // fraction 0.25.
    if (std::fabs(fraction) >= 1) {
        const double carry = std::trunc(fraction);
        fraction -= carry;
        fits = !addOverflows(yen, static_cast<qint64>(carry));
        yen = AddYen(yen, static_cast<qint64>(carry));
    }
    // The signs are matched by borrowing one yen: yen 5 with fraction -0.25 becomes yen 4 with
    // fraction 0.75.
    if (yen > 0 && fraction < 0) {
        --yen;
        fraction += 1;
    } else if (yen < 0 && fraction > 0) {
        ++yen;
        fraction -= 1;
    }
    return {yen, fits ? fraction : 0, fits};
}

qint64 Amount::rounded() const {
    if (std::fabs(fraction) < 0.5)
        return yen;
    return fraction > 0 ? AddYen(yen, 1) : SubtractYen(yen, 1);
}

Amount Amount::operator+(const Amount& other) const {
    const bool overflows = addOverflows(yen, other.yen);
    // The sum no longer fits if either side had stopped fitting or the yen sum overflows. 2.7 +
    // 1.6 gives yen 3 and fraction 1.3, which is normalized to 4 and 0.3.
    return Normalized(AddYen(yen, other.yen), fraction + other.fraction, fits && other.fits && !overflows);
}

Amount Amount::operator-(const Amount& other) const {
    return *this + -other;
}

Yen AddYen(Yen a, Yen b) {
    qint64 sum;
    if (qAddOverflow(a, b, &sum))
        return a > 0 ? kAmountLimit : -kAmountLimit;
    return std::clamp(sum, -kAmountLimit, kAmountLimit);
}

Yen SubtractYen(Yen a, Yen b) {
    // The lowest qint64 has no negation, so subtracting it adds kAmountLimit instead.
    return AddYen(a, b == std::numeric_limits<qint64>::min() ? kAmountLimit : -b);
}

QString FormatYen(Yen value) {
    // The magnitude as unsigned: the lowest qint64 has no positive counterpart.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    return FunctionM::GroupedDigits(magnitude, value < 0);
}

QString FormatAmount(const Amount& value, bool grouped) {
    // Nine places are more than a slip's amounts carry, and let the sums of
    // their fractions (0.1 + 0.2) show as written.
    QString fraction = QString::number(std::fabs(value.fraction), 'f', 9);
    qint64 yen = value.yen;
    const bool negative = yen < 0 || value.fraction < 0;
    if (fraction.startsWith(QLatin1Char('1'))) { // 0.9999999999 shown as 1
        yen = negative ? SubtractYen(yen, 1) : AddYen(yen, 1);
        fraction.clear();
    }
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.endsWith(QLatin1Char('.')))
        fraction.clear();
    fraction.remove(0, 1); // the leading "0", keeping the point
    QString whole = grouped ? FormatYen(yen) : QString::number(yen);
    // A yen part of 0 carries no sign, so without this step -0.5 would read as 0.5.
    if (negative && yen == 0 && !fraction.isEmpty())
        whole.prepend(QLatin1Char('-'));
    return whole + fraction;
}

} // namespace ledger
