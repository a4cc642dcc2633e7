/*
 * Parses and formats the year and month that pick a month's books and build their folder and file
 * names. Parse reads "YYYY-MM" and FromLabel reads the window's "YYYY年MM月現在" label; both match the
 * whole text against a pattern first, then read the digits at fixed positions. The formatting
 * methods zero-pad year and month, and next and previous roll across year ends. The message
 * functions give the accepted ranges alongside the text that was rejected.
 */
#include "Month.h"

#include "FunctionM.h"

#include <QRegularExpression>

namespace ledger {

namespace {

// ASCII digits only: QRegularExpression's \d also takes full-width ones.
int twoDigits(const QString& text, int at) {
    // No check here: the caller's pattern has already matched ASCII digits at both positions.
    return (text.at(at).unicode() - '0') * 10 + (text.at(at + 1).unicode() - '0');
}

// The year at 0 and the month at 5 of a text of `form` ("2014-04", "2014年04月現在").
std::optional<Month> yearAndMonth(const QString& text, const QRegularExpression& form) {
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // For "2014-04": 20 * 100 + 14 gives 2014, and characters 5-6 give 4; in "2014年04月現在",
    // position 4 is 年, so the month is again at 5.
    return Month{twoDigits(text, 0) * 100 + twoDigits(text, 2), twoDigits(text, 5)};
}

} // namespace

bool Month::InRange(int year, int month) {
    return month >= 1 && month <= 12 && year >= kFirstYear && year <= kLastYear;
}

std::optional<Month> Month::Parse(const QString& text) {
    // Anchored on the whole text: "$" alone would let a final line break through.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}")));
    const auto m = yearAndMonth(text, form);
    // Parse also rejects years outside kFirstYear..kLastYear and months 0 or 13-99.
    return m && InRange(m->year, m->month) ? m : std::nullopt;
}

std::optional<Month> Month::FromLabel(const QString& label) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}年[0-9]{2}月現在")));
    const auto m = yearAndMonth(label, form);
    // Only the month is range-checked, so any four-digit year passes; "XXXX年 11月現在" fails the
    // pattern and gives nullopt.
    return m && m->month >= 1 && m->month <= 12 ? m : std::nullopt;
}

QString Month::argument() const {
    // Zero-padded, e.g. year 2014 month 4 gives "2014-04".
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString Month::label() const {
    // The month picker writes the label without a Month: one form for both.
    return FunctionM::MonthFieldText(year, month);
}

QString Month::folderName() const {
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

QString Month::slipFileName() const {
    // e.g. year 2014 month 4 gives "振伝2014:04".
    return QStringLiteral("振伝") + folderName() + QLatin1Char(':') +
           QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

QString Month::carriedForwardFileName(const QString& divisionName) const {
    return divisionName + QStringLiteral("繰越") + folderName() + QLatin1Char(':') +
           QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

Month Month::next() const {
    // December rolls to January of the next year; the result is not range-checked.
    return month == 12 ? Month{year + 1, 1} : Month{year, month + 1};
}

Month Month::previous() const {
    // January rolls back to December of the previous year, also without a range check.
    return month == 1 ? Month{year - 1, 12} : Month{year, month - 1};
}

QString BadMonthMessage(const QString& text) {
    return QStringLiteral("月の指定が正しくありません (YYYY-MM、%1-01 から %2-12 まで): %3")
        .arg(Month::kFirstYear)
        .arg(Month::kLastYear)
        .arg(text);
}

QString BadDateMessage(const QString& text) {
    return QStringLiteral(
               "日付の指定が正しくありません (YYYY-MM または YYYY-MM-DD、%1-01 から %2-12 まで): %3")
        .arg(Month::kFirstYear)
        .arg(Month::kLastYear)
        .arg(text);
}

std::optional<int> ParseFiscalYear(const QString& text) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const int year = twoDigits(text, 0) * 100 + twoDigits(text, 2);
    // The fiscal year range is kFirstFiscalYear..kLastFiscalYear, separate from Month's year
    // range.
    if (year < Month::kFirstFiscalYear || year > Month::kLastFiscalYear)
        return std::nullopt;
    return year;
}

QString BadFiscalYearMessage(const QString& text) {
    return QStringLiteral("年度の指定が正しくありません (年度の始まる年 YYYY、%1 から %2 まで): %3")
        .arg(Month::kFirstFiscalYear)
        .arg(Month::kLastFiscalYear)
        .arg(text);
}

} // namespace ledger
