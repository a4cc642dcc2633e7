#pragma once
// Whole numbers as the books show them: digits grouped by three with ","
// and a leading "-" ("-1,234,567"). Written straight into a buffer: amounts
// are formatted for every cell of every grid and page.

#include <QString>

namespace FunctionM {

inline QString GroupedDigits(quint64 magnitude, bool negative) {
    char16_t buf[32];
    char16_t* p = buf + 32;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            *--p = u',';
        *--p = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), buf + 32 - p);
}

} // namespace FunctionM
