#include "CenterPrint.h"

#include <gtest/gtest.h>

using namespace FunctionM;

namespace {
class CenterPrintTest : public ::testing::Test {
  protected:
    void TearDown() override { gScreenX = gScreenY = 0; }
};
} // namespace

// The account buttons draw through these helpers without the layout engine:
// the origin shift applies, the table convention's 30 units do not.
TEST_F(CenterPrintTest, OriginShiftMovesCentredAndPlainText) {
    RecordingCanvas g(600, 800);
    gScreenX = 7;
    gScreenY = 9;
    CenterPrint(g, QStringLiteral("AB"), 0, 100, 0, 20); // w = 10, t = 5
    OutPrint(g, 1, 2, QStringLiteral("p"));
    ASSERT_EQ(g.texts().size(), 2);
    EXPECT_EQ(g.texts()[0].x1, 45 + 7);
    EXPECT_EQ(g.texts()[0].y1, 13 + 9);
    EXPECT_EQ(g.texts()[1].x1, 1 + 7);
    EXPECT_EQ(g.texts()[1].y1, 2 + 9);
}

// A label wider than its button starts left of the button's edge (the
// truncation is towards zero), and an empty label is placed at the centre.
TEST_F(CenterPrintTest, OriginOfTextWiderThanItsBoxAndOfNoText) {
    RecordingCanvas g(600, 800);
    EXPECT_EQ(CenteredOrigin(g, QStringLiteral("ABCDEFG"), 0, 20, 0, 20),
              std::make_pair(qint64(-7), qint64(13))); // w = 35: trunc(-7.5); t = 5: 20 - trunc(7.5)
    EXPECT_EQ(CenteredOrigin(g, QString(), 0, 21, 0, 21), std::make_pair(qint64(10), qint64(11)));
    // A character outside the BMP is the whole first character: t = 20 (two
    // code units of 10), not the 10 of its first half.
    EXPECT_EQ(CenteredOrigin(g, QStringLiteral("𠀋a"), 0, 100, 0, 40).second, 40 - 10);
}
