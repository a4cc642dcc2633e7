/*
 * Tests the FunctionM layout routines by drawing onto a RecordingCanvas and checking the recorded
 * text and line operations. OpenPrint does no drawing; it fills shared globals (lCellSegment,
 * lPrintData, lSegmentSize, lPageLineNumber, gScreenX/Y) that AddPrint, ListPrint and the drawing
 * helpers read afterwards, so every table test calls it first. AddPrint advances the line counter,
 * breaks to a new page when the count runs out and frames the finished page with its headings. The
 * "P" helpers use the table convention, which shifts x by 30, while the plain helpers do not.
 */
#include "LayoutEngine.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace FunctionM;
using Op = RecordingCanvas::Op;

namespace {

// The fourth heading is a single space, which ListPrint still draws; an empty heading would end
// the headings instead.
const QString kHeadings = QStringList{"日付", "科目", "摘　　要", " ", "借方", "貸方", "残高"}.join('\t');

// The ledger's table on a recording canvas; charWidth 5 makes "■" 10 wide,
// so u = 6 and h = 11 as with the printer's 10-point Mincho.
void OpenLedgerTable(Canvas& g, const QString& headings = kHeadings) {
    // Each column becomes (n + 2) × u wide with u = 6, so 4 gives 36 and 31 gives 198. The seven
    // columns add up to 576, which is lSegmentSize[7].
    OpenPrint(g, 0, 0, "20;20;20;20", "37;37", "4;9;31;5;11;11;11", headings, "L;M;L;L;R;R;R",
              "ヒラギノ明朝 Pro W3", "10");
}

QVector<Op> onPage(const QVector<Op>& ops, int page) {
    QVector<Op> out;
    for (const Op& op : ops)
        if (op.page == page)
            out.push_back(op);
    return out;
}

// Endpoints must match exactly, so a frame rule that is off by one unit counts as missing.
bool hasLine(const QVector<Op>& lines, double x1, double y1, double x2, double y2) {
    for (const Op& op : lines)
        if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2)
            return true;
    return false;
}

// OpenPrint stores its origin in gScreenX/gScreenY. Without the reset, the 7/9 shift from
// OriginShiftAppliesToBothConventions would carry into every later test.
class LayoutEngine : public ::testing::Test {
  protected:
    void TearDown() override {
        gScreenX = 0;
        gScreenY = 0;
    }
};

} // namespace

TEST_F(LayoutEngine, LedgerTableGeometry) {
    RecordingCanvas g(600, 800);
    OpenLedgerTable(g);
    // The widths 4, 9, 31, 5, 11, 11 and 11 units, each plus 2 units of 6, give these cells.
    EXPECT_EQ(lCellSegment, "36;66;198;42;78;78;78");
    EXPECT_EQ(lSegmentNumber, 7);
    EXPECT_EQ(lPrintData[2], 6);   // u
    EXPECT_EQ(lPrintData[3], 10);  // "■"
    EXPECT_EQ(lPrintData[4], 11);  // h
    EXPECT_EQ(lPrintData[6], 12);  // (600 - 576) / 2
    EXPECT_EQ(lPrintData[7], 40);  // 20 + 20
    EXPECT_EQ(lPrintData[8], 588); // 600 - 12
    EXPECT_EQ(lSegmentSize[6], 498);
    EXPECT_EQ(lSegmentSize[7], 576);
    EXPECT_EQ(lPageLineNumber[0], 1);
    EXPECT_EQ(lPageLineNumber[1], 1);
    EXPECT_TRUE(g.ops.isEmpty()) << "OpenPrint draws nothing";
}

TEST_F(LayoutEngine, ThirtySeventhRowOpensPageTwoAfterFramingPageOne) {
    RecordingCanvas g(600, 800);
    OpenLedgerTable(g);
    for (int i = 1; i <= 36; ++i)
        EXPECT_EQ(AddPrint(g, QString("%1\t\tline").arg(i)), 1);
    EXPECT_EQ(g.page, 1);
    EXPECT_TRUE(g.lines().isEmpty()) << "no frame before the page is full";
    // The counter has reached the page's 37 lines, so the next row cannot fit and opens a new
    // page.
    EXPECT_EQ(lPageLineNumber[1], 37);

    EXPECT_EQ(AddPrint(g, "37\t\tline"), 2);
    EXPECT_EQ(g.page, 2);
    EXPECT_EQ(lPageLineNumber[1], 2);

    // Page 1's frame: heading band 40..51, body box 51..40 + 37 x 11, shifted 30 right.
    const QVector<Op> page1Lines = onPage(g.lines(), 1);
    // The right rule sits one unit inside lPrintData[8], which is 588.
    const double left = 12 + 30, right = 600 - 12 - 1 + 30;
    EXPECT_TRUE(hasLine(page1Lines, left, 40, right, 40));
    EXPECT_TRUE(hasLine(page1Lines, left, 51, right, 51));
    // The bottom of the body box is at 40 + 37 × 11 = 447.
    EXPECT_TRUE(hasLine(page1Lines, left, 447, right, 447));
    EXPECT_TRUE(hasLine(page1Lines, left, 51, left, 447));
    // Column rules of the body box, the last on the table's right edge.
    for (double x : {36, 102, 300, 342, 420, 498, 576})
        EXPECT_TRUE(hasLine(page1Lines, left + x, 51, left + x, 447)) << x;
    EXPECT_TRUE(onPage(g.lines(), 2).isEmpty());

    // Headings of page 1, centred in their columns on the heading band.
    int headings = 0;
    for (const Op& op : onPage(g.texts(), 1))
        if (op.y1 < 51)
            ++headings;
    EXPECT_EQ(headings, 7);

    // The 37th row sits on line 2 of page 2: baseline 40 + 2 x 11 - 2.
    const QVector<Op> page2 = onPage(g.texts(), 2);
    // The row "37", "" and "line" draws only two texts because the empty cell is skipped.
    ASSERT_EQ(page2.size(), 2);
    EXPECT_EQ(page2[0].text, "37");
    EXPECT_EQ(page2[0].x1, 12 + 4 + 30);
    EXPECT_EQ(page2[0].y1, 60);
    EXPECT_EQ(page2[1].text, "line");
    EXPECT_EQ(page2[1].x1, 12 + 102 + 4 + 30);
}

TEST_F(LayoutEngine, RowsUseTheBodyFontAndSkipEmptyCells) {
    RecordingCanvas g(600, 800);
    OpenPrint(g, 0, 0, "20;20;20;20", "37;37", "4;9", "A\tB", "L;L", "ＤＦ隷書体", "12");
    AddPrint(g, "");
    AddPrint(g, "x");
    EXPECT_EQ(lPageLineNumber[1], 3);
    const QVector<Op> texts = g.texts();
    ASSERT_EQ(texts.size(), 1) << "an empty row advances the line and draws nothing";
    EXPECT_EQ(texts[0].y1, 40 + 3 * 11 - 2);
    EXPECT_EQ(texts[0].font, "ヒラギノ明朝 Pro W3");
    EXPECT_EQ(texts[0].size, 10);
    EXPECT_FALSE(texts[0].bold);

    ListPrint(g, 3);
    EXPECT_EQ(g.texts().last().font, "ＤＦ隷書体") << "headings use the table font";
    EXPECT_EQ(g.texts().last().size, 12);
}

// rDrawString works back from a right anchor. Each byte takes one pitch d, and the first byte
// starts (bytes + 1) × d left of the anchor, so "1円" (3 bytes, d = 3) starts at 100 − 12.
TEST_F(LayoutEngine, RightAlignedAmountUsesOneDigitPitchPerByte) {
    RecordingCanvas g(600, 800);
    g.charWidth = 3; // "00" is 6 wide: d = 3
    OpenLedgerTable(g);
    AddPrint(g, "\t\t\t\t1,234");
    // The anchor is this column's left + 80. For five bytes at d = 3, the first left is X + 80 − 6
    // × 3 = X + 62.
    const qint64 X = lPrintData[6] + lSegmentSize[4] + 30;
    const QVector<Op> texts = g.texts();
    ASSERT_EQ(texts.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(texts[i].x1, X + 62 + 3 * i) << i;
    EXPECT_EQ(texts[4].text, "4");

    // A full-width character takes the pitches of its two bytes.
    struct Case {
        QString text;
        QVector<double> lefts;
    };
    const Case cases[] = {
        {"1", {100 - 2 * 3}},
        {"円", {100 - 3 * 3}},
        {"¥1", {100 - 3 * 3, 100 - 2 * 3}},
        {"1円", {100 - 4 * 3, 100 - 3 * 3}},
    };
    for (const Case& c : cases) {
        RecordingCanvas r(600, 800);
        r.charWidth = 3;
        Module1::rDrawString(r, c.text, 100, 50);
        QVector<double> lefts;
        for (const Op& op : r.texts())
            lefts << op.x1;
        EXPECT_EQ(lefts, c.lefts) << c.text.toStdString();
    }
}

// An amount too long to start 2 units right of its column's left rule is
// narrowed, pitch and characters alike, ending where every amount ends; the
// column on its left keeps its own text. Shorter amounts keep their pitch.
TEST_F(LayoutEngine, RightAlignedAmountTooLongForItsColumnIsNarrowedNotRunLeft) {
    struct Case {
        QString text;
        bool narrowed;
    };
    const Case cases[] = {
        {"9,999,999,999", false},         // 13 bytes: 10 units clear of the rule
        {"-9,999,999,999", false},        // 14: 5 units clear
        {"99,999,999,999", false},        // 14
        {"999,999,999,999", true},        // 15: it would touch the rule
        {"-1,000,000,000,000,000", true}, // 22
        {"１,000,000,000,000,000", true}, // a full-width digit takes two pitches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        RecordingCanvas g(600, 800); // d = 5
        OpenLedgerTable(g);
        AddPrint(g, "\t\t\t1234\t" + c.text);
        // With d = 5, the first byte starts at left + 80 − (bytes + 1) × 5. That is left + 10 for
        // 13 bytes, left + 5 for 14, and left itself for 15, which is why 15 bytes is where
        // narrowing begins.
        const double left = lPrintData[6] + lSegmentSize[4] + 30, right = left + 78;
        QString ownColumn, amount;
        double lastEnd = 0;
        for (const Op& op : g.texts()) {
            if (op.x1 < left) {
                ownColumn += op.text;
                continue;
            }
            amount += op.text;
            // A narrowed amount is squeezed by scaleX so that it still starts at least 2 units
            // inside the left rule.
            EXPECT_GE(op.x1, left + 2);
            EXPECT_EQ(op.scaleX < 1, c.narrowed);
            const double end = op.x1 + g.textWidth(op.text) * op.scaleX;
            EXPECT_LE(end, right);
            lastEnd = std::max(lastEnd, end);
        }
        // The last character ends one pitch before the anchor: left + 80 − 5.
        EXPECT_DOUBLE_EQ(lastEnd, left + 80 - 5) << "ends where every amount ends";
        EXPECT_EQ(amount, c.text) << "whole";
        EXPECT_EQ(ownColumn, "1234") << "the column on the left has only its own text";
    }
}

TEST_F(LayoutEngine, MiddleTextSpreadsOverSixtyUnits) {
    struct Case {
        QString text;
        QVector<double> lefts;
    };
    // X is the account column's left rule + 3 (+ 30 shift); "■" is 10 wide.
    const Case cases[] = {
        {"現", {30 - 5}},       // centred in the span
        {"諸口", {0, 50}},      // ends at the span's ends
        {"a b", {0, 27.5, 55}}, // last character 5 wide: pitch (60 - 5) / 2
        {"", {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas g(600, 800);
        OpenLedgerTable(g);
        AddPrint(g, "\t" + c.text);
        // lSegmentSize[1] is the left rule of the second column, where the middle-aligned text
        // begins its 60-unit span.
        const double X = lPrintData[6] + lSegmentSize[1] + 3 + 30;
        QVector<double> lefts;
        for (const Op& op : g.texts())
            lefts << op.x1 - X;
        EXPECT_EQ(lefts, c.lefts) << c.text.toStdString();
    }
}

TEST_F(LayoutEngine, EmptyHeadingEndsTheHeadingsButOneSpaceDoesNot) {
    struct Case {
        QString headings;
        QStringList drawn;
    };
    const Case cases[] = {
        {"A\t \tC", {"A", " ", "C"}},
        {"A\t\tC", {"A"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas g(600, 800);
        OpenPrint(g, 0, 0, "20;20;20;20", "37;37", "4;9;5", c.headings, "L;L;L", "f", "10");
        // Headings stop at the first empty entry, so "A\t\tC" draws only "A" and an empty string
        // draws nothing.
        ListPrint(g, 2);
        QStringList drawn;
        for (const Op& op : g.texts())
            drawn << op.text;
        EXPECT_EQ(drawn, c.drawn) << c.headings.toStdString();
    }
}

TEST_F(LayoutEngine, HeadingsAreCentredInTheirColumns) {
    RecordingCanvas g(600, 800);
    OpenLedgerTable(g);
    ListPrint(g, 2);
    const QVector<Op> texts = g.texts();
    ASSERT_EQ(texts.size(), 7);
    // "日付": 20 wide in 0..36 + 4 -> left 10; t = 10 -> baseline 49 - trunc((49 - 40 - 10) / 2) = 49.
    EXPECT_EQ(texts[0].text, "日付");
    EXPECT_EQ(texts[0].x1, 12 + 10 + 30);
    EXPECT_EQ(texts[0].y1, 49);
    // " ": 5 wide in 300..342 + 4 -> left 300 + 20; t = 5 -> baseline 49 - trunc(4 / 2) = 47.
    EXPECT_EQ(texts[3].x1, 12 + 320 + 30);
    EXPECT_EQ(texts[3].y1, 47);
    EXPECT_EQ(lPageLineNumber[1], 2);
}

TEST_F(LayoutEngine, CenterPrintTruncatesTowardZeroInEitherOrder) {
    struct Case {
        qint64 xa, xb, ya, yb;
        double x, y;
    };
    // "AB": w = 10, t = 5 (charWidth 5).
    const Case cases[] = {
        {0, 100, 0, 20, 45, 13},
        {100, 0, 50, 10, 45, 32}, // reversed: 100 + trunc(-55), 10 - trunc(-22.5)
        {0, 11, 0, 0, 0, 2},      // trunc(0.5) = 0; 0 - trunc(-2.5)
        {11, 0, 0, 0, 1, 2},      // 11 + trunc(-10.5) = 1, not floor's 0
    };
    for (const Case& c : cases) {
        RecordingCanvas g(600, 800);
        // Both helpers compute x = xa + trunc((xb − xa − w) / 2) and y = yb − trunc((yb − ya − t)
        // / 2). For the first case this gives 0 + 45 and 20 − trunc(7.5) = 13; CenterPrintP adds
        // 30 to x.
        CenterPrint(g, "AB", c.xa, c.xb, c.ya, c.yb);
        CenterPrintP(g, "AB", c.xa, c.xb, c.ya, c.yb);
        ASSERT_EQ(g.texts().size(), 2);
        EXPECT_EQ(g.texts()[0].x1, c.x) << c.xa << "," << c.xb;
        EXPECT_EQ(g.texts()[0].y1, c.y) << c.ya << "," << c.yb;
        EXPECT_EQ(g.texts()[1].x1, c.x + 30) << "table convention is shifted 30 right";
        EXPECT_EQ(g.texts()[1].y1, c.y);
    }
    // The height stands for the first character only.
    RecordingCanvas g(600, 800);
    // Here t is the width of "漢" (10), not "A"'s 5, so y = 20 − trunc(10 / 2) = 15.
    CenterPrint(g, "漢ab", 0, 100, 0, 20);
    EXPECT_EQ(g.texts()[0].y1, 20 - 5);
}

TEST_F(LayoutEngine, OriginShiftAppliesToBothConventions) {
    RecordingCanvas g(600, 800);
    OpenPrint(g, 7, 9, "20;20;20;20", "37;37", "4", "A", "L", "f", "10");
    EXPECT_EQ(gScreenX, 7);
    EXPECT_EQ(gScreenY, 9);
    // The line, drawn in the table convention, gets both the origin and the extra 30 on x. The
    // text, drawn plainly, gets only the origin.
    OutPlotP(g, 1, 2, 3, 4);
    OutPrint(g, 1, 2, "p");
    const Op line = g.lines()[0];
    EXPECT_EQ(line.x1, 1 + 7 + 30);
    EXPECT_EQ(line.y1, 2 + 9);
    EXPECT_EQ(line.x2, 3 + 7 + 30);
    EXPECT_EQ(line.y2, 4 + 9);
    EXPECT_EQ(g.texts()[0].x1, 1 + 7);
    EXPECT_EQ(g.texts()[0].y1, 2 + 9);
}

TEST_F(LayoutEngine, NewTableForgetsTheColumnsOfThePreviousOne) {
    RecordingCanvas g(600, 800);
    OpenLedgerTable(g);
    // The second table's two columns total 36 + 66 = 102, and the table is centred again using
    // that width.
    OpenPrint(g, 0, 0, "20;20;20;20", "37;37", "4;9", "A\tB", "L;L", "f", "10");
    EXPECT_EQ(lCellSegment, "36;66");
    EXPECT_EQ(lPrintData[6], (600 - 102) / 2);
    // A row with four cells against two columns draws only "a" and "b".
    AddPrint(g, "a\tb\tc\td");
    EXPECT_EQ(g.texts().size(), 2);
}

TEST_F(LayoutEngine, LaterPagesUseTheirOwnLineCountAndTop) {
    RecordingCanvas g(600, 800);
    // The page line counts 3 and 4 leave 2 and 3 body rows after the heading line. The top of the
    // body is 30 on page 1 and 70 on later pages.
    OpenPrint(g, 0, 0, "10;0;50;0", "3;4", "4", "A", "L", "f", "10");
    EXPECT_EQ(lPrintData[7], 30);
    QVector<qint64> pages;
    for (int i = 0; i < 8; ++i)
        pages << AddPrint(g, "r");
    // Page 1 holds 2 rows, later pages 3.
    EXPECT_EQ(pages, (QVector<qint64>{1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(lPrintData[7], 70);
    EXPECT_EQ(g.texts().last().y1, 70 + 4 * 11 - 2);
}
