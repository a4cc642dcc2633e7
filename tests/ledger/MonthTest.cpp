// The one month of the program: how a month given by a user is read, written
// and stepped, and the years and dates that share its range.
#include "Month.h"
#include "MonthText.h"
#include "PeriodLedger.h"
#include "Search.h"

#include <gtest/gtest.h>

using ledger::Month;

// Only exactly "YYYY-MM" with a month of 01–12 and a year of 1920–2100 is accepted. A sign,
// spaces, a trailing newline, a day, a slash, full-width digits or a single-digit month are all
// refused.
TEST(Month, ParsesTheWholeTextInsideTheRange) {
    struct Case {
        QString text;
        QString argument; // empty: refused
    };
    const Case cases[] = {
        {"2014-05", "2014-05"}, {"1920-01", "1920-01"}, {"2100-12", "2100-12"},
        {"1919-12", ""},        {"2101-01", ""},        {"0000-01", ""},
        {"2014-00", ""},        {"2014-13", ""},        {"2014-5", ""},
        {"2014-05\n", ""},      {" 2014-05", ""},       {"2014-05-01", ""},
        {"２０１４-０５", ""},  {"2014/05", ""},        {"", ""},
        {"+214-05", ""},
    };
    for (const Case& c : cases) {
        // A refused text gives std::nullopt, which maps to an empty QString, so "" in the table
        // stands for refusal.
        const std::optional<Month> month = Month::Parse(c.text);
        EXPECT_EQ(month ? month->argument() : QString(), c.argument) << c.text.toStdString();
    }
}

TEST(Month, LabelsStepsAndFiscalYears) {
    // The fiscal year starts in April: January 2015 belongs to fiscal year 2014, while April 2015
    // begins 2015.
    const Month december{2014, 12}, january{2015, 1}, april{2015, 4};
    EXPECT_EQ(december.label(), QStringLiteral("2014年12月現在"));
    EXPECT_EQ(december.next(), january);
    EXPECT_EQ(january.previous(), december);
    EXPECT_EQ(april.previous(), (Month{2015, 3}));
    EXPECT_EQ(january.fiscalYear(), 2014);
    EXPECT_EQ(april.fiscalYear(), 2015);
    // Months order by year first, so December 2014 comes before January 2015.
    EXPECT_LT(december, january);
    EXPECT_EQ(Month::FromLabel(QStringLiteral("2014年12月現在")), december);
    // FromLabel takes only the label form, "YYYY年MM月現在". It refuses month 13 and the argument
    // form.
    EXPECT_EQ(Month::FromLabel(QStringLiteral("2014年13月現在")), std::nullopt);
    EXPECT_EQ(Month::FromLabel(QStringLiteral("2014-12")), std::nullopt);
    // The label helpers the views use go the same way.
    EXPECT_EQ(ledger::NextMonthText(QStringLiteral("2014年12月現在")), QStringLiteral("2015年01月現在"));
    // An argument outside the range gives an empty label instead of a month.
    EXPECT_EQ(ledger::MonthTextOfArgument(QStringLiteral("1919-12")), QString());
    EXPECT_EQ(ledger::MonthTextOfArgument(QStringLiteral("2100-12")), QStringLiteral("2100年12月現在"));
}

// --archive --year: a fiscal year whose April to March lies in the range.
TEST(Month, FiscalYearsWholeInsideTheRange) {
    // A year is accepted only if its April through March lies inside 1920-01 to 2100-12. So 2099
    // is the last one, since 2100's March falls in 2101.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1920", 1920},           {"2099", 2099},         {"2014", 2014},
        {"1919", std::nullopt},   {"2100", std::nullopt}, {"214", std::nullopt},
        {"2014\n", std::nullopt}, {"", std::nullopt},     {"２０１４", std::nullopt},
    };
    for (const auto& [text, year] : cases)
        EXPECT_EQ(ledger::ParseFiscalYear(QString::fromUtf8(text)), year) << text;
}

// The same range and the same words whichever mode takes the month.
TEST(Month, EveryMonthArgumentHasTheOneRangeAndMessage) {
    // The refusal message opens with the accepted form and the range.
    const QString message = ledger::BadMonthMessage(QStringLiteral("1919-12"));
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("月の指定が正しくありません (YYYY-MM、1920-01 から 2100-12 まで)")))
        << message.toStdString();

    QString problem;
    // A period refused for a bad month carries the same message as a single month argument, built
    // from the offending text.
    EXPECT_FALSE(ledger::PeriodFromArguments(QStringLiteral("1919-04"), QStringLiteral("1919-05"), &problem));
    EXPECT_EQ(problem, ledger::BadMonthMessage(QStringLiteral("1919-04")));
    EXPECT_FALSE(ledger::PeriodFromArguments(QStringLiteral("2101-04"), QStringLiteral("2101-05"), &problem));
    EXPECT_EQ(problem, ledger::BadMonthMessage(QStringLiteral("2101-04")));
    // MakePeriod, given numbers instead of text, refuses with the same opening words.
    EXPECT_FALSE(ledger::MakePeriod(2101, 4, 2101, 5, &problem));
    EXPECT_TRUE(problem.startsWith(QStringLiteral("月の指定が正しくありません"))) << problem.toStdString();
    // Both ends of the range are accepted inside a period.
    EXPECT_TRUE(ledger::PeriodFromArguments(QStringLiteral("2100-04"), QStringLiteral("2100-12"), &problem));
    EXPECT_TRUE(ledger::PeriodFromArguments(QStringLiteral("1920-01"), QStringLiteral("1920-03"), &problem));

    // ParseSearchDate takes a month or a full day and holds to the same 1920–2100 range; a
    // trailing newline is refused.
    const std::pair<const char*, bool> dates[] = {
        {"1920-01", true},    {"1920-01-01", true},    {"2100-12", true},  {"2100-12-31", true},
        {"1919-12", false},   {"1919-12-31", false},   {"2101-01", false}, {"2101-01-01", false},
        {"2014-05\n", false}, {"2014-05-01\n", false},
    };
    for (const auto& [text, accepted] : dates)
        EXPECT_EQ(ledger::ParseSearchDate(QString::fromUtf8(text), false).has_value(), accepted) << text;
}
