// One text-to-number rule: the plain number (layout values, a chart kind, a
// day) and the amount (whole yen with its fraction apart) read a text alike.
#include "BooksParser.h"
#include "FunctionM.h"

#include <gtest/gtest.h>

TEST(NumberRule, TheNumberAndTheAmountReadATextAlike) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.5", 12.5}, {"  -3,000", -3}, {"+7円", 7},  {"円", 0},  {"", 0},
        {"-.5", -0.5},  {"1,234", 1},     {"0012", 12}, {"- 5", 0}, {"9.25.1", 9.25},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::string bytes = c.text;
        EXPECT_EQ(FunctionM::TextToNumber(text), c.value) << c.text;
        EXPECT_EQ(ledger::PlainAmountValue(bytes).approximate(), c.value) << c.text;
        // With the commas stepped over: the cell of a grid, the CSV.
        EXPECT_EQ(FunctionM::ChangeSequence(text), ledger::CellAmountValue(text).approximate()) << c.text;
    }
    EXPECT_EQ(ledger::CellAmountValue(QStringLiteral("  -3,000")).yen, -3000);
}
