/*
 * Implements the shared text, number and folder helpers. Every text-to-number reading goes through
 * ScanNumber by way of parseNumber, which keeps only the signed double. The padding helpers prefix
 * a fixed run of characters and keep the rightmost ones. FormatNumber groups thousands, using
 * GroupedDigits for whole amounts. The data-folder helpers return absolute paths ending with "/".
 */
#include "FunctionM.h"

#include "GroupedDigits.h"
#include "NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <limits>

namespace FunctionM {

namespace {
// The plain text-to-number conversion; with skipCommas every "," is read as
// if it were not there (ChangeSequence).
template <typename Ch> double parseNumber(const Ch* p, const Ch* end, bool skipCommas = false) {
    // The whole-part limit is quint64's maximum, and only the double is used here, so wholeFits
    // has no effect on the result.
    const ScannedNumber n = ScanNumber(p, end, skipCommas, std::numeric_limits<quint64>::max());
    if (!n.any)
        return 0;
    return n.negative ? -n.value : n.value;
}
} // namespace

QString ZeroSup(double value, int digits) {
    QString text;
    // Whole values below 1e18 are printed as integers, so 4.0 gives "4"; other values use up to 15
    // significant digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e18)
        text = QString::number(static_cast<qint64>(value));
    else
        text = QString::number(value, 'g', 15);
    // Example: 2014 with digits 2 keeps the last two characters, "14", so too few digits cut off
    // the value's high end.
    const QString padded = QStringLiteral("0000000000000000000000") + text;
    if (digits <= 0)
        return QString();
    return padded.size() <= digits ? padded : padded.right(digits);
}

QString SpaceSup(const QString& text, int width) {
    // The last `width` characters of 150 spaces followed by the text.
    if (width <= 0)
        return QString();
    // When the padded text fits, all 150 spaces are kept, so the result can be shorter than width:
    // width 200 with a 10-character text gives 160 characters.
    const qsizetype total = 150 + text.size();
    if (total <= width)
        return QString(150, QLatin1Char(' ')) + text;
    if (text.size() >= width)
        return text.right(width);
    QString out(width - text.size(), QLatin1Char(' '));
    out += text;
    return out;
}

QString RemoveString(const QString& text, const QString& separator) {
    if (separator.isEmpty())
        return text;
    QString result = text;
    result.remove(separator);
    return result;
}

double ChangeSequence(const QString& text) {
    // Same as TextToNumber(RemoveString(text, ",")): the commas are stepped
    // over while reading, so no copy is made.
    return parseNumber(text.utf16(), text.utf16() + text.size(), true);
}

QString MakeFolder(const QString& path) {
    QDir().mkpath(path);
    return path;
}

QString MonthFieldText(int year, int month) {
    return ZeroSup(year, 4) + QStringLiteral("年") + ZeroSup(month, 2) + QStringLiteral("月現在");
}

namespace {
QString withTrailingSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}
} // namespace

QString DataFolderPath(const QString& folder) {
    if (folder.isEmpty())
        return DataFolderForProgram(QCoreApplication::applicationFilePath());
    return withTrailingSlash(QDir(folder).absolutePath());
}

QString DataFolderForProgram(const QString& programFilePath) {
    return withTrailingSlash(QFileInfo(programFilePath).absolutePath());
}

QString FormatNumber(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0;
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the scaled value.
    double scaled = std::round(std::fabs(value) * scale);
    // negative needs a nonzero scaled value, so -0.004 with 2 decimals prints "0.00" and not
    // "-0.00".
    const bool negative = value < 0 && scaled != 0;
    if (decimals == 0 && scaled < 1e18) {
        // Whole amounts (nearly every call).
        return GroupedDigits(static_cast<quint64>(scaled), negative);
    }
    QString digits = QString::number(scaled, 'f', 0);
    // Pads to at least decimals+1 digits so the whole part is never empty: scaled 5 with 2
    // decimals becomes "005" and then "0.05".
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - decimals);
    const QString fraction = digits.right(decimals);
    QString grouped;
    for (int i = 0; i < whole.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: "1234567"
        // gives "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    if (decimals > 0)
        grouped += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + grouped : grouped;
}

double TextToNumber(QStringView text) {
    return parseNumber(text.utf16(), text.utf16() + text.size());
}

double TextToNumber(const char* begin, const char* end) {
    return parseNumber(reinterpret_cast<const unsigned char*>(begin),
                       reinterpret_cast<const unsigned char*>(end));
}

QString TrimSpaces(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

QString RemoveSpaces(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

qint64 Trunc(double value) {
    if (!std::isfinite(value))
        return 0;
    // The limits are compared in double form: qint64's maximum becomes 2^63 as a double, so any
    // value at or above it is clamped before the cast.
    if (value >= static_cast<double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (value <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

} // namespace FunctionM
