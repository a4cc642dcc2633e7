#pragma once
// Money as the books count it. A shown amount is whole yen in 64 bits (Yen),
// written in the "-,#" form only where it is shown; an amount read from a
// slip keeps the fraction its text may carry until it is shown (Amount).

#include <QString>
#include <QtGlobal>

#include <limits>

namespace ledger {

// Whole yen, as every view shows and sums them.
using Yen = qint64;

// An amount as the ledger counts it: whole yen, and the fraction a text such
// as "12.5" carries until the figure is shown (rounded half away from zero).
// Whole yen are exact to the last yen; beyond ±9,223,372,036,854,775,807 an
// amount or a sum stops at that end and no longer fits (it never wraps).
struct Amount {
    qint64 yen = 0;      // whole yen, towards zero
    double fraction = 0; // of the same sign as yen (or yen is 0), below 1 in size
    bool fits = true;    // false: the amount or a sum ran beyond 64 bits

    static Amount Whole(qint64 value) { return {value, 0, true}; }
    // Whole yen and a fraction brought to the same sign, the fraction below 1
    // in size (a fraction of 1 or more is carried into the yen).
    static Amount Normalized(qint64 yen, double fraction, bool fits);
    // The value as a double (near, not exact, beyond 2^53): for comparing with a bound.
    double approximate() const { return static_cast<double>(yen) + fraction; }
    // Whole yen, rounded half away from zero (12.5 -> 13, -0.5 -> -1).
    qint64 rounded() const;
    Amount operator+(const Amount& other) const;
    Amount operator-(const Amount& other) const;
    Amount operator-() const { return {-yen, -fraction, fits}; }
    Amount& operator+=(const Amount& other) { return *this = *this + other; }
    // Equal values (whether they fit does not count).
    bool operator==(const Amount& other) const { return yen == other.yen && fraction == other.fraction; }
};

// The largest amount the ledger counts to.
inline constexpr qint64 kAmountLimit = std::numeric_limits<qint64>::max();
// Whole yen added and subtracted without wrapping: they stop at ±kAmountLimit.
Yen AddYen(Yen a, Yen b);
Yen SubtractYen(Yen a, Yen b);
// Whole yen in the "-,#" form (thousands grouped, leading "-"), every digit.
QString FormatYen(Yen value);
// An amount with the fraction it carries, unrounded: "-,#" and the fraction's
// digits ("1,234.5"), or without separators ("1234.5") for CSV. Whole yen
// read as FormatYen and a plain number.
QString FormatAmount(const Amount& value, bool grouped = true);

} // namespace ledger
