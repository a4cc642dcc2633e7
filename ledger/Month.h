#pragma once
// A month of the books: a year and a month, inside the range the month picker
// offers (1920-01 to 2100-12). Every month, year and date a user gives — on the
// command line or in a window — goes through it, so that one rule and one
// message hold everywhere.

#include <QString>

#include <compare>
#include <optional>

namespace ledger {

struct Month {
    static constexpr int kFirstYear = 1920;
    static constexpr int kLastYear = 2100;
    // The fiscal years (April to March) whose every month lies in the range.
    static constexpr int kFirstFiscalYear = kFirstYear;
    static constexpr int kLastFiscalYear = kLastYear - 1;

    int year = 0;
    int month = 0; // 1..12

    // "YYYY-MM" as the whole text (no spaces, no line break, ASCII digits),
    // with the month inside the range; nothing otherwise.
    static std::optional<Month> Parse(const QString& text);
    // From the window's label "2014年04月現在"; nothing when it is not one.
    static std::optional<Month> FromLabel(const QString& label);
    // True for a month 1..12 of a year in the range.
    static bool InRange(int year, int month);

    QString argument() const; // "2014-04"
    QString label() const;    // "2014年04月現在"
    // The fiscal year (the year of its April) that holds the month.
    int fiscalYear() const { return month >= 4 ? year : year - 1; }
    // April opens the fiscal year (前期繰越); March closes it (its 累計 is not carried on).
    bool opensFiscalYear() const { return month == 4; }
    bool closesFiscalYear() const { return month == 3; }

    // The month's books: <data folder>振替伝票データ/<folderName>/, in it the
    // slips "振伝2014:04" and the carried-forward file "<division>繰越2014:04".
    QString folderName() const; // "2014"
    QString slipFileName() const;
    QString carriedForwardFileName(const QString& divisionName) const;
    Month next() const;
    Month previous() const;

    auto operator<=>(const Month&) const = default;
};

// "月の指定が正しくありません (YYYY-MM、1920-01 から 2100-12 まで): <text>"
QString BadMonthMessage(const QString& text);
// The same for a date of the search: "YYYY-MM" or "YYYY-MM-DD" in the same range.
QString BadDateMessage(const QString& text);

// A fiscal year "YYYY" whose April to March lies in the range (1920..2099).
std::optional<int> ParseFiscalYear(const QString& text);
QString BadFiscalYearMessage(const QString& text);

} // namespace ledger
