// The grid control: column geometry, specification strings, painting read
// back from pixels, and the cursor and editing keys.

#include "aList.h"

#include "Canvas.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The background of every other visible line, starting with the first line shown.
const QColor kStripe(192, 255, 192);
const QColor kWhite(255, 255, 255);
// The background of the marked cell, or of the whole marked row.
const QColor kMarked(0, 0, 64);
// The colour of the one-pixel column separators.
const QColor kSeparator(64, 128, 64);

// Grid geometry comes back as qint64; QImage wants int.
QColor PixelAt(const QImage& image, qint64 x, qint64 y) {
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

// The grid as the ledger window sets it up, with messages captured.
struct LedgerGrid {
    QWidget host;
    // host must be declared before this member so that it exists when it becomes the grid's
    // parent; it also deletes the grid when the struct goes away.
    aList* grid = new aList(&host);
    QStringList messages;

    LedgerGrid() {
        host.resize(1114, 600);
        grid->setGeometry(20, 58, 1058, 378);
        grid->TextSize = 18;
        // Errors are collected here instead of being shown, so a test can compare them.
        grid->reportError = [this](const QString& m) { messages << m; };
        grid->ColumnCount = 8;
        grid->ColumnWidths(QStringLiteral("5,12,1,29,6,13,13,13"));
        grid->ColumnHeaders(QStringLiteral("日付,科目,,摘　　　要,,借方,貸方,残高"));
    }
    QImage Render() { return grid->grab().toImage(); }
};

} // namespace

TEST(aListTest, LedgerColumnsFitTheControlAtIpaGothic18) {
    LedgerGrid f;
    f.Render();
    // At text size 18 the test font gives a 19-pixel text line, a 23-pixel header and a character
    // unit of 9.
    EXPECT_EQ(f.grid->textheight, 19);
    EXPECT_EQ(f.grid->headerheight, 23);
    ASSERT_EQ(f.grid->CharUnit(), 9);
    // Each column takes its declared width plus one, times 9 pixels: 5 gives 6 × 9 = 54, then 54 +
    // 13 × 9 = 171, 171 + 2 × 9 = 189, 189 + 30 × 9 = 459, and so on up to 900.
    const qint64 lefts[] = {0, 54, 171, 189, 459, 522, 648, 774, 900};
    for (qint64 j = 1; j <= 9; ++j)
        EXPECT_EQ(f.grid->ColumnLeft(j), lefts[j - 1]) << "column " << j;
    // The ninth left edge is the right end of column 8, which must still fit inside the 1058-pixel
    // control.
    EXPECT_LE(f.grid->ColumnLeft(9), f.grid->width());
    // Visible lines: floor((376 - 15) / 23) = 15, so the last line index is 14.
    EXPECT_EQ(f.grid->RowCount, 14);
}

// A text height of 20 gives a unit of 10: separators at the right edge of
// each column, from the header band down to the bottom.
TEST(aListTest, BodySeparatorsFollowTheCharacterUnit) {
    aList grid;
    grid.reportError = [](const QString&) {};
    grid.ColumnCount = 8;
    grid.ColumnWidths(QStringLiteral("5,12,1,29,6,13,13,13"));
    RecordingCanvas g(1058, 378);
    // A line height of 20 gives a character unit of 10, half the text height, just as 18 gave 9.
    g.lineHeight = 20;
    grid.Paint(g);
    EXPECT_EQ(grid.CharUnit(), 10);
    QVector<double> separators;
    for (const auto& op : g.lines())
        if (op.y1 == 16 && op.x1 == op.x2)
            separators << op.x1;
    // With the unit at 10: 6 × 10 = 60, 60 + 130 = 190, + 20 = 210, + 300 = 510, + 70 = 580, then
    // steps of 140 to 1000.
    EXPECT_EQ(separators, (QVector<double>{60, 190, 210, 510, 580, 720, 860, 1000}));
}

TEST(aListTest, SpecificationStrings) {
    enum Op { Widths, Headers, Masks, DrawUps };
    struct Case {
        const char* name;
        Op op;
        QString spec;
        QStringList messages;
        QMap<int, QString> expected; // column -> value (widths as numbers)
    };
    QStringList numbers;
    for (int i = 1; i <= 33; ++i)
        numbers << QString::number(i);
    const QString thirtyTwo = numbers.mid(0, 32).join(QLatin1Char(','));
    const QString thirtyThree = numbers.join(QLatin1Char(','));
    const QString invalid = QStringLiteral("error:aListのColumnWidthsで不正な文字が指定されました");
    const QString tooManyWidths = QStringLiteral("error:aListのカラム数が32列を超えました");
    const QString tooManyHeaders = QStringLiteral("error:aListのヘッダカラム数が32列を超えました");
    const QString tooManyMasks = QStringLiteral("error:aListのマスクカラム数が32列を超えました");

    // Widths are stored as entry + 1, and a column past the last entry keeps its 99 fill. In
    // "5,1a,3" parsing stops at 'a', so column 2 gets 1 + 1 = 2 and column 3 is left as it was. An
    // empty entry or one starting with a space counts as 0 and so becomes 1.
    const Case cases[] = {
        {"ledger widths",
         Widths,
         QStringLiteral("5,12,1,29,6,13,13,13"),
         {},
         {{1, "6"}, {2, "13"}, {3, "2"}, {4, "30"}, {8, "14"}, {9, "99"}}},
        {"bad character keeps digits so far",
         Widths,
         QStringLiteral("5,1a,3"),
         {invalid},
         {{1, "6"}, {2, "2"}, {3, "99"}}},
        {"empty entries are width 1",
         Widths,
         QStringLiteral(",,"),
         {},
         {{1, "1"}, {2, "1"}, {3, "1"}, {4, "99"}}},
        {"space is not a digit", Widths, QStringLiteral("5, 3"), {invalid}, {{1, "6"}, {2, "1"}}},
        {"32 entries are fine", Widths, thirtyTwo, {}, {{1, "2"}, {32, "33"}}},
        {"33 entries keep the first 32", Widths, thirtyThree, {tooManyWidths}, {{1, "2"}, {32, "33"}}},
        {"trailing comma after 32 opens a 33rd", Widths, thirtyTwo + ",", {tooManyWidths}, {{32, "33"}}},
        {"headers keep Japanese and empty entries",
         Headers,
         QStringLiteral("日付,,摘　要"),
         {},
         {{1, "日付"}, {2, ""}, {3, "摘　要"}, {4, "old"}}},
        {"33 headers", Headers, thirtyThree, {tooManyHeaders}, {{32, "32"}}},
        {"33 masks", Masks, thirtyThree, {tooManyMasks}, {{32, "32"}}},
        {"33 draw-ups share the header message", DrawUps, thirtyThree, {tooManyHeaders}, {{32, "32"}}},
        {"masks take any text",
         Masks,
         QStringLiteral("@,0,x"),
         {},
         {{1, "@"}, {2, "0"}, {3, "x"}, {4, "old"}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aList grid;
        QStringList messages;
        grid.reportError = [&](const QString& m) { messages << m; };
        // Sentinel fills show which columns a setter left alone.
        grid.ColumnWidth.fill(99);
        grid.Header.fill(QStringLiteral("old"));
        grid.Mask.fill(QStringLiteral("old"));
        grid.ColumnDrawUp.fill(QStringLiteral("old"));
        switch (c.op) {
        case Widths:
            grid.ColumnWidths(c.spec);
            break;
        case Headers:
            grid.ColumnHeaders(c.spec);
            break;
        case Masks:
            grid.ColumnMasks(c.spec);
            break;
        case DrawUps:
            grid.DrawUp(c.spec);
            break;
        }
        EXPECT_EQ(messages, c.messages);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            // Columns are numbered from 1, so index 32 must be valid.
            const size_t j = static_cast<size_t>(it.key());
            switch (c.op) {
            case Widths:
                EXPECT_EQ(grid.ColumnWidth[j], it.value().toLongLong()) << "column " << j;
                break;
            case Headers:
                EXPECT_EQ(grid.Header[j], it.value()) << "column " << j;
                break;
            case Masks:
                EXPECT_EQ(grid.Mask[j], it.value()) << "column " << j;
                break;
            case DrawUps:
                EXPECT_EQ(grid.ColumnDrawUp[j], it.value()) << "column " << j;
                break;
            }
        }
    }
}

// Stripes follow the visible line; the cursor marks a cell or a whole row.
TEST(aListTest, StripesAndCursorReadBackFromPixels) {
    struct Case {
        const char* name;
        // EditMode 1 marks a whole row, 0 marks one cell, and the other modes draw no body lines
        // at all.
        qint64 editMode, topIndex, clickX, clickY;
        // expected background of visible lines 0..3 in columns 1 and 2
        QColor line[4][2];
    };
    const QColor S = kStripe, W = kWhite, M = kMarked;
    const Case cases[] = {
        {"nothing marked", 1, 1, 0, 0, {{S, S}, {W, W}, {S, S}, {W, W}}},
        {"row cursor marks row 3", 1, 1, 1, 3, {{S, S}, {W, W}, {M, M}, {W, W}}},
        {"cell cursor marks one cell", 0, 1, 2, 3, {{S, S}, {W, W}, {S, M}, {W, W}}},
        {"first line green whatever the top row", 1, 2, 0, 0, {{S, S}, {W, W}, {S, S}, {W, W}}},
        {"marked row follows scrolling", 1, 2, 1, 3, {{S, S}, {M, M}, {S, S}, {W, W}}},
        {"marked row scrolled out of view", 1, 5, 1, 3, {{S, S}, {W, W}, {S, S}, {W, W}}},
        {"other modes draw no body lines", 2, 1, 1, 3, {{W, W}, {W, W}, {W, W}, {W, W}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerGrid f;
        f.grid->EditMode = c.editMode;
        f.grid->TopIndex = c.topIndex;
        f.grid->ClickPosX = c.clickX;
        f.grid->ClickPosY = c.clickY;
        const QImage image = f.Render();
        for (qint64 i = 0; i < 4; ++i)
            for (qint64 j = 1; j <= 2; ++j) {
                // The right end of the cell, clear of any text.
                const qint64 x = f.grid->ColumnLeft(j + 1) - 2;
                // Half a pitch down from a line's top is the middle of that line.
                const qint64 y = f.grid->LineTop(i) + f.grid->LinePitch() / 2;
                EXPECT_EQ(PixelAt(image, x, y), c.line[i][j - 1]) << "line " << i << " column " << j;
            }
        // The separator between columns 1 and 2 stays visible in the body and the header.
        EXPECT_EQ(PixelAt(image, f.grid->ColumnLeft(2), f.grid->LineTop(1) + 3), kSeparator);
        // y 5 lies inside the header band.
        EXPECT_EQ(PixelAt(image, f.grid->ColumnLeft(2), 5), kSeparator);
        // The separator is one pixel wide.
        EXPECT_EQ(PixelAt(image, f.grid->ColumnLeft(2) + 1, 5), kWhite);
        // The frame runs along the first and the last pixel column.
        EXPECT_EQ(PixelAt(image, 0, 100), QColor(0, 0, 0));
        // The right and bottom frame lines are the last pixel column and row.
        EXPECT_EQ(PixelAt(image, f.grid->width() - 1, 100), QColor(0, 0, 0));
        EXPECT_EQ(PixelAt(image, 100, f.grid->height() - 1), QColor(0, 0, 0));
    }
}

TEST(aListTest, RowCursorPressMarksRowThreeAndRaisesCellChange) {
    LedgerGrid f;
    f.grid->EditMode = 1;
    f.Render();
    QSignalSpy spy(f.grid, &aList::CellChange);
    QTest::mouseClick(f.grid, Qt::LeftButton, {}, QPoint(300, static_cast<int>(f.grid->LineTop(2) + 5)));
    EXPECT_EQ(f.grid->ClickPosY, 3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), 3);
    EXPECT_EQ(spy.at(0).at(1).toLongLong(), 0);
    const QImage image = f.Render();
    for (qint64 j = 1; j <= 8; ++j)
        EXPECT_EQ(PixelAt(image, f.grid->ColumnLeft(j + 1) - 2, f.grid->LineTop(2) + 2), kMarked) << j;
}

TEST(aListTest, PressesInTheHeaderTopAreIgnoredAndRightOfLastColumnKeepTheColumn) {
    LedgerGrid f;
    f.Render();
    f.grid->EditMode = 1;
    f.grid->ClickCell(100, 16);
    EXPECT_EQ(f.grid->ClickPosY, 0);
    f.grid->ClickCell(60, f.grid->LineTop(4) + 1);
    EXPECT_EQ(f.grid->ClickPosX, 2);
    EXPECT_EQ(f.grid->ClickPosY, 5);
    f.grid->ClickCell(1000, f.grid->LineTop(0) + 1);
    EXPECT_EQ(f.grid->ClickPosX, 2);
    EXPECT_EQ(f.grid->ClickPosY, 1);
}

namespace {

// A host with a cell editor and a scroll bar, the grid in cell-cursor mode.
struct EditingGrid {
    QWidget host;
    aList* grid = new aList(&host);
    QLineEdit* field = new QLineEdit(&host);
    QScrollBar* bar = new QScrollBar(Qt::Vertical, &host);

    EditingGrid() {
        host.resize(1114, 600);
        grid->setGeometry(20, 58, 1058, 378);
        grid->TextSize = 18;
        // Any error raised by the setters below fails the test.
        grid->reportError = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
        grid->ColumnCount = 3;
        grid->ColumnWidths(QStringLiteral("13,5,4"));
        grid->ColumnMasks(QStringLiteral("0,@,0"));
        // From the cases below: column 1 commits numbers right-justified with commas to 13
        // characters, column 2 ("@") refuses typing, and column 3 keeps the typed text as it is.
        grid->DrawUp(QStringLiteral("r0,l,l"));
        bar->setRange(0, 100);
        // GetReady takes one page off the maximum, leaving 1..90.
        bar->setPageStep(10);
        grid->TextField = field;
        grid->ScrollBar = bar;
        grid->EditMode = 0;
        // GetReady is called before the first paint.
        grid->GetReady();
        grid->grab(); // the metrics of a first paint
    }
    // TopIndex and the bar are moved together, and MoveCell then places the editor over the cell
    // and loads that cell's text.
    void StartAt(qint64 row, qint64 column, qint64 top) {
        grid->TopIndex = top;
        bar->setValue(static_cast<int>(top));
        grid->ClickPosY = row;
        grid->ClickPosX = column;
        grid->MoveCell(row, column);
    }
};

} // namespace

TEST(aListTest, GetReadyTakesOnePageOffTheMaximum) {
    EditingGrid f;
    EXPECT_EQ(f.bar->minimum(), 1);
    EXPECT_EQ(f.bar->maximum(), 90);
}

TEST(aListTest, CursorAndEditingKeys) {
    // KeyPress takes a single character: 13 is Return and 28, 30 and 31 are left, up and down; any
    // code below 32 moves the cursor.
    const QString enter(QChar(13)), left(QChar(28)), up(QChar(30)), down(QChar(31));
    struct Case {
        const char* name;
        qint64 row, column, top;
        QString typed, key;
        bool swallowed;
        qint64 cellRow, cellColumn;
        QString cellAfter;
        qint64 rowAfter, columnAfter, topAfter;
    };
    // Return from the last column wraps to column 1 of the next row, and left from column 1 wraps
    // to the last column of the same row. With TopIndex 1 the lines show rows 1..15, so down from
    // row 15 makes row 16 the last line shown and TopIndex becomes 2.
    const Case cases[] = {
        {"amount committed right-justified", 1, 1, 1, "1,234", enter, false, 1, 1, "        1,234", 1, 2, 1},
        {"negative amount", 1, 1, 1, "-1234567", enter, false, 1, 1, "   -1,234,567", 1, 2, 1},
        {"not a number empties the cell", 1, 1, 1, "abc", enter, false, 1, 1, "", 1, 2, 1},
        {"zero empties the cell", 1, 1, 1, "0", enter, false, 1, 1, "", 1, 2, 1},
        {"read-only column swallows keys", 1, 2, 1, "", "a", true, 1, 2, "keep", 1, 2, 1},
        {"read-only column: Return moves without commit", 1, 2, 1, "typed", enter, false, 1, 2, "keep", 1, 3,
         1},
        {"Return in the last column wraps", 1, 3, 1, "xyz", enter, false, 1, 3, "xyz", 2, 1, 1},
        {"ordinary key reaches an editable column", 1, 3, 1, "", "a", false, 1, 3, "keep", 1, 3, 1},
        {"left arrow in column 1 row 1", 1, 1, 1, "", left, false, 1, 1, "keep", 1, 3, 1},
        {"up arrow in row 1", 1, 2, 1, "", up, false, 1, 2, "keep", 1, 2, 1},
        {"down arrow on row 300 stays", 300, 1, 290, "", down, false, 1, 1, "keep", 300, 1, 290},
        {"down arrow on the last visible line scrolls", 15, 2, 1, "", down, false, 1, 1, "keep", 16, 2, 2},
        {"up arrow above the top line scrolls back", 5, 2, 5, "", up, false, 1, 1, "keep", 4, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingGrid f;
        // Line indexes 0..14 are shown; the scroll cases depend on this.
        ASSERT_EQ(f.grid->RowCount, 14);
        // "keep" shows whether a key left this cell untouched.
        f.grid->Cell(static_cast<int>(c.cellRow), static_cast<int>(c.cellColumn)) = QStringLiteral("keep");
        f.StartAt(c.row, c.column, c.top);
        if (!c.typed.isEmpty())
            f.field->setText(c.typed);
        EXPECT_EQ(f.grid->KeyPress(c.key), c.swallowed);
        EXPECT_EQ(f.grid->Cell.at(static_cast<int>(c.cellRow), static_cast<int>(c.cellColumn)), c.cellAfter);
        EXPECT_EQ(f.grid->ClickPosY, c.rowAfter);
        EXPECT_EQ(f.grid->ClickPosX, c.columnAfter);
        EXPECT_EQ(f.grid->TopIndex, c.topAfter);
        // With the range at 1..90, a top of 290 reads as 90 on the bar.
        EXPECT_EQ(f.bar->value(),
                  qBound<qint64>(qint64{1}, c.topAfter, qint64{90})); // the bar pins to its range
        // The editor now holds the cursor cell's text.
        EXPECT_EQ(f.field->text(),
                  f.grid->Cell.at(static_cast<int>(c.rowAfter), static_cast<int>(c.columnAfter)));
        // Return and the arrows put the editor out of sight; other keys leave it over the cell.
        const bool moveKey = c.key.at(0).unicode() < 32;
        // y -100 is where the editor is parked out of sight.
        EXPECT_EQ(f.field->y() == -100, moveKey);
    }
}

TEST(aListTest, EditorCoversTheCursorCellWithTheDrawUpLengthLimit) {
    struct Case {
        QString drawUp;
        int maxLength; // declared width 13
    };
    // Every case starts from a declared width of 13: "l" and an empty code keep 13, while r0, r1
    // and r2 lower the limit to 10, 8 and 7.
    const Case cases[] = {{"l", 13}, {"", 13}, {"r0", 10}, {"r1", 8}, {"r2", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawUp.toStdString());
        EditingGrid f;
        f.grid->ColumnDrawUp[1] = c.drawUp;
        f.grid->Cell(6, 1) = QStringLiteral("abc");
        QSignalSpy spy(f.grid, &aList::CellChange);
        f.StartAt(6, 1, 3);
        EXPECT_EQ(f.field->maxLength(), c.maxLength);
        EXPECT_EQ(f.field->text(), QStringLiteral("abc"));
        EXPECT_TRUE(f.field->isEnabled());
        EXPECT_EQ(f.field->x(), 20);
        EXPECT_EQ(f.field->y(), 58 + f.grid->LineTop(3));
        EXPECT_EQ(f.field->width(), f.grid->ColumnPixels(1) + 1);
        ASSERT_EQ(spy.count(), 1);
        // CellChange carries the row and then the column, once for each MoveCell.
        EXPECT_EQ(spy.at(0).at(0).toLongLong(), 6);
        EXPECT_EQ(spy.at(0).at(1).toLongLong(), 1);
    }
    // An unknown code leaves the limit as it was.
    EditingGrid f;
    f.field->setMaxLength(42);
    // "c" matches none of the known codes.
    f.grid->ColumnDrawUp[1] = QStringLiteral("c");
    f.StartAt(1, 1, 1);
    EXPECT_EQ(f.field->maxLength(), 42);
}

// Keys typed into the editor reach the grid through its event filter.
TEST(aListTest, EditorKeysGoThroughTheGrid) {
    EditingGrid f;
    // Key events on the editor pass through the grid's filter first, which is how the "@" column
    // drops "xy" and how Right and Enter move the cursor.
    f.field->installEventFilter(f.grid);
    f.StartAt(1, 2, 1);
    QTest::keyClicks(f.field, QStringLiteral("xy"));
    EXPECT_EQ(f.field->text(), QString()); // "@" column
    QTest::keyClick(f.field, Qt::Key_Right);
    EXPECT_EQ(f.grid->ClickPosX, 3);
    QTest::keyClicks(f.field, QStringLiteral("ab"));
    // Enter commits "ab" in column 3, the last column, and wraps to row 2, column 1.
    QTest::keyClick(f.field, Qt::Key_Enter);
    EXPECT_EQ(f.grid->Cell.at(1, 3), QStringLiteral("ab"));
    EXPECT_EQ(f.grid->ClickPosY, 2);
    EXPECT_EQ(f.grid->ClickPosX, 1);
}

TEST(aListTest, WheelReportsWholeLinesTowardsLaterRows) {
    aList grid;
    QSignalSpy spy(&grid, &aList::MouseWheel);
    const auto turn = [&](int angle) {
        // A negative y angle delta is a turn towards the user; 120 eighths of a degree is one
        // notch.
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid, &event);
    };
    turn(-120); // one notch towards the user: later rows
    turn(120);
    ASSERT_EQ(spy.count(), 2);
    // One notch towards the user reports +wheelScrollLines, meaning later rows; the other way
    // reports the negative.
    EXPECT_EQ(spy.at(0).at(0).toInt(), QApplication::wheelScrollLines());
    EXPECT_EQ(spy.at(1).at(0).toInt(), -QApplication::wheelScrollLines());
}

// Amounts longer than their column are shown whole in a column that keeps its
// texts whole: squeezed so that their right end lines up with the padded
// amounts and nothing runs over either separator. Other columns are as ever.
TEST(aListTest, WholeTextColumnsSqueezeLongAmountsIntoTheirRoom) {
    // Twenty-two characters, against a column declared 13 wide.
    const QString longest = QStringLiteral("-1,000,000,000,000,000");
    LedgerGrid f;
    // Only column 6 squeezes long texts; the other columns keep their usual drawing.
    f.grid->WholeText[6] = true;
    f.grid->Cell(1, 6) = longest;
    f.grid->Cell(2, 6) = QStringLiteral("9,999,999,999");
    // Already padded to the column's 13 characters.
    f.grid->Cell(3, 6) = QStringLiteral("  -10,000,000");
    const QImage image = f.Render();
    // The outermost inked pixel columns of a line's cell, [-1, -1] when blank.
    auto ink = [&](qint64 line, qint64 j) {
        qint64 first = -1, last = -1;
        for (qint64 x = f.grid->ColumnLeft(j) + 1; x < f.grid->ColumnLeft(j + 1); ++x)
            for (qint64 y = f.grid->LineTop(line); y < f.grid->LineTop(line + 1); ++y)
                if (qGray(image.pixel(static_cast<int>(x), static_cast<int>(y))) < 100) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return std::pair{first, last};
    };
    const auto [longFirst, longLast] = ink(0, 6);
    const auto [paddedFirst, paddedLast] = ink(1, 6);
    ASSERT_GE(paddedFirst, 0);
    // The squeezed amount's right end matches the padded one to within a pixel.
    EXPECT_NEAR(longLast, paddedLast, 1) << "right ends line up";
    EXPECT_NEAR(ink(2, 6).second, paddedLast, 1);
    EXPECT_GT(longFirst, f.grid->ColumnLeft(6) + 1) << "clear of the separator on the left";
    EXPECT_LT(longLast, f.grid->ColumnLeft(7) - 1) << "clear of the separator on the right";

    // Drawn as one whole text, narrowed; a padded amount is drawn as before.
    RecordingCanvas g(1058, 378);
    f.grid->Paint(g);
    bool seen = false;
    for (const auto& op : g.texts()) {
        if (op.text == longest) {
            seen = true;
            EXPECT_LT(op.scaleX, 1);
            // The squeezed text starts 4 pixels into the column and is given exactly the room of
            // thirteen characters, as a padded amount is.
            EXPECT_EQ(op.x1, f.grid->ColumnLeft(6) + 4);
            EXPECT_EQ(op.x2, op.x1 + g.textWidth(QString(13, QLatin1Char('0'))));
        } else {
            // Nothing but the over-long amount is narrowed.
            EXPECT_EQ(op.scaleX, 1) << op.text.toStdString();
        }
    }
    EXPECT_TRUE(seen);
}

// A cell's own colour wins over black, except in the marked row.
TEST(aListTest, CellColourPaintsTheTextOfThatCellOnly) {
    LedgerGrid f;
    f.grid->EditMode = 1;
    f.grid->Cell(1, 6) = QStringLiteral("5000円");
    f.grid->Cell(2, 6) = QStringLiteral("5000円");
    f.grid->Cell(1, 7) = QStringLiteral("5000");
    // An invalid QColor means the cell has no colour of its own, so its text is black; column 6
    // asks for red.
    f.grid->CellColor = [](qint64, qint64 column) { return column == 6 ? QColor(204, 0, 0) : QColor(); };
    // Row 2 is the marked row, so its text is drawn white whatever the cell colour.
    f.grid->ClickPosY = 2;
    RecordingCanvas g(1058, 378);
    f.grid->Paint(g);
    QStringList seen;
    for (const auto& op : g.texts())
        if (op.text.startsWith(QStringLiteral("5000")))
            seen << QStringLiteral("%1 %2").arg(op.text, op.color.name());
    EXPECT_EQ(seen, (QStringList{"5000円 #cc0000", "5000 #000000", "5000円 #ffffff"}));
}
