#pragma once
// The one text-to-number rule of the books: leading spaces skipped, an
// optional sign, digits, optionally a point and digits; anything after is
// ignored and a text without a digit is 0. With skipCommas every "," is read
// as if it were not there (an amount cell such as "1,234,567").
//
// One scan gives both readings the program needs: the plain double (layout
// values, a chart kind, a day) and the whole yen with the fraction kept apart
// (an amount, exact to the last yen).

#include <QtGlobal>

namespace FunctionM {

struct ScannedNumber {
    bool any = false;      // a digit was read
    bool negative = false; // a "-" came before the digits
    double value = 0;      // the magnitude as a double, read digit by digit
    quint64 whole = 0;     // the whole part, exact while wholeFits
    bool wholeFits = true; // false: the whole part ran beyond wholeLimit
    double fraction = 0;   // the digits after the point, as a magnitude below 1 (or just at it)
};

template <typename Ch>
ScannedNumber ScanNumber(const Ch* p, const Ch* end, bool skipCommas, quint64 wholeLimit) {
    auto ch = [&](const Ch* q) { return static_cast<char32_t>(*q); };
    auto skip = [&] {
        while (skipCommas && p < end && ch(p) == ',')
            ++p;
    };
    ScannedNumber n;
    skip();
    while (p < end && ch(p) == ' ') {
        ++p;
        skip();
    }
    if (p < end && (ch(p) == '-' || ch(p) == '+')) {
        n.negative = ch(p) == '-';
        ++p;
        skip();
    }
    while (p < end && ch(p) >= '0' && ch(p) <= '9') {
        const quint64 digit = ch(p) - '0';
        n.value = n.value * 10 + static_cast<double>(digit);
        if (n.wholeFits && n.whole <= (wholeLimit - digit) / 10)
            n.whole = n.whole * 10 + digit;
        else
            n.wholeFits = false;
        n.any = true;
        ++p;
        skip();
    }
    if (p < end && ch(p) == '.') {
        ++p;
        skip();
        double place = 0.1;
        while (p < end && ch(p) >= '0' && ch(p) <= '9') {
            const double digit = (ch(p) - '0') * place;
            n.value += digit;
            n.fraction += digit;
            place /= 10;
            n.any = true;
            ++p;
            skip();
        }
    }
    return n;
}

} // namespace FunctionM
