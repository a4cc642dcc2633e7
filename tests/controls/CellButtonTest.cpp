// The account button grid: hit-testing, refused presses, MouseClick on
// release, and the up/down look read back from pixels.

#include "CellButton.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The grid as the ledger window sets it up: 9 x 15 buttons of 119 x 27.
struct AccountButtons {
    CellButton buttons;
    QSignalSpy clicks{&buttons, &CellButton::MouseClick};

    AccountButtons() {
        buttons.resize(1074, 408);
        buttons.ColCount = 9;
        buttons.RowCount = 15;
        buttons.TextFont = QStringLiteral("アニト-Ｌ等幅");
        buttons.TextSize = 18;
        buttons.CellWidth = 119;
        buttons.CellHeight = 27;
        buttons.ButtonType = 1;
        buttons.BadName = QStringLiteral("***");
        buttons.ButtonName(1, 1) = QStringLiteral("現金");
        buttons.ButtonColor(1, 1) = 1;
        buttons.ButtonName(2, 1) = QStringLiteral("***");
        buttons.ButtonName(3, 2) = QStringLiteral("売掛金");
        buttons.ButtonColor(3, 2) = 2;
    }
    QImage Render() { return buttons.grab().toImage(); }
    // Sent directly: QTest would take the point (0, 0) for the widget's centre.
    void Send(QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, buttons.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&buttons, &event);
    }
    void Press(QPoint at) { Send(QEvent::MouseButtonPress, at); }
    void Release(QPoint at) { Send(QEvent::MouseButtonRelease, at); }
    // Centre of a button's face.
    QPoint Centre(qint64 col, qint64 row) const {
        const auto e = buttons.ButtonEdges(col, row);
        return QPoint(static_cast<int>((e.x0 + e.x1) / 2), static_cast<int>((e.y0 + e.y1) / 2));
    }
    std::pair<qint64, qint64> LastClick() const {
        return {clicks.last().at(0).toLongLong(), clicks.last().at(1).toLongLong()};
    }
};

} // namespace

TEST(CellButtonTest, PressAddressesTheCellWithoutSubtractingTheMargin) {
    struct Case {
        QPoint at;
        qint64 col, row;
    };
    const Case cases[] = {
        {{0, 0}, 1, 1}, // the margin belongs to the first button
        {{118, 26}, 1, 1},     {{119, 27}, 2, 2},
        {{1070, 404}, 9, 15},  {{1071, 10}, 10, 1}, // the strip right of the last column
        {{1073, 407}, 10, 16},
    };
    for (const Case& c : cases) {
        AccountButtons f;
        f.Press(c.at);
        f.Release(c.at);
        ASSERT_EQ(f.clicks.count(), 1) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(f.LastClick(), std::make_pair(c.col, c.row)) << c.at.x() << "," << c.at.y();
    }
}

TEST(CellButtonTest, ClicksSelectLikeRadioButtonsAndBadNameIsInert) {
    AccountButtons f;
    f.Render();
    f.Press(f.Centre(1, 1));
    f.Release(f.Centre(1, 1));
    ASSERT_EQ(f.clicks.count(), 1);
    EXPECT_EQ(f.LastClick(), std::make_pair(qint64{1}, qint64{1}));

    // "***" refuses the press: no click, the selected button stays down.
    f.Press(f.Centre(2, 1));
    f.Release(f.Centre(2, 1));
    EXPECT_EQ(f.clicks.count(), 1);
    EXPECT_EQ(f.buttons.ButtonStatus.at(1, 1), 1);
    EXPECT_EQ(f.buttons.ButtonStatus.at(2, 1), 0);

    // Releasing outside the control still reports the pressed button.
    f.Press(f.Centre(3, 2));
    f.Release(QPoint(-50, 600));
    ASSERT_EQ(f.clicks.count(), 2);
    EXPECT_EQ(f.LastClick(), std::make_pair(qint64{3}, qint64{2}));
    EXPECT_EQ(f.buttons.ButtonStatus.at(1, 1), 0);
    EXPECT_EQ(f.buttons.ButtonStatus.at(3, 2), 1);

    // Pressing the button that is down reports it again and leaves it down.
    f.Press(f.Centre(3, 2));
    f.Release(f.Centre(3, 2));
    ASSERT_EQ(f.clicks.count(), 3);
    EXPECT_EQ(f.LastClick(), std::make_pair(qint64{3}, qint64{2}));
    EXPECT_EQ(f.buttons.ButtonStatus.at(3, 2), 1);
}

// The first press reports its own cell even before any paint has happened.
TEST(CellButtonTest, ClickBeforeAnyPaintReportsThePressedButton) {
    AccountButtons f;
    f.Press(f.Centre(3, 2));
    f.Release(f.Centre(3, 2));
    ASSERT_EQ(f.clicks.count(), 1);
    EXPECT_EQ(f.LastClick(), std::make_pair(qint64{3}, qint64{2}));
}

TEST(CellButtonTest, UpAndDownBevelsReadBackFromPixels) {
    AccountButtons f;
    f.buttons.ButtonColor(4, 4) = 11; // out of range: drawn like index 0
    f.buttons.ButtonColor(5, 4) = -3;
    f.Press(f.Centre(3, 2));
    f.Release(f.Centre(3, 2));
    const QImage image = f.Render();
    const auto up = f.buttons.ButtonEdges(1, 1);
    const auto down = f.buttons.ButtonEdges(3, 2);
    // Up: light top-left, dark bottom-right, face in the middle.
    EXPECT_EQ(image.pixelColor(int(up.x0), int(up.y0 + 5)), QColor(224, 224, 255));
    EXPECT_EQ(image.pixelColor(int(up.x1 - 1), int(up.y0 + 5)), QColor(152, 152, 239));
    EXPECT_EQ(image.pixelColor(int(up.x0 + 5), int(up.y1 - 1)), QColor(152, 152, 239));
    EXPECT_EQ(image.pixelColor(int(up.x0 + 3), int(up.y0 + 3)), QColor(192, 192, 255));
    // Down: dark top-left, no highlight.
    EXPECT_EQ(image.pixelColor(int(down.x0), int(down.y0 + 5)), QColor(239, 152, 152));
    EXPECT_EQ(image.pixelColor(int(down.x0 + 5), int(down.y0)), QColor(239, 152, 152));
    EXPECT_EQ(image.pixelColor(int(down.x0 + 3), int(down.y1 - 2)), QColor(255, 192, 192));
    for (qint64 col : {4, 5}) {
        const auto odd = f.buttons.ButtonEdges(col, 4);
        EXPECT_EQ(image.pixelColor(int(odd.x0 + 3), int(odd.y0 + 3)), QColor(100, 100, 100)) << col;
    }
}

TEST(CellButtonTest, LabelIsCentredOnTheFace) {
    AccountButtons f;
    const QImage image = f.Render();
    const auto e = f.buttons.ButtonEdges(1, 1);
    // Bounding box of the dark label pixels inside the first button.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (int y = int(e.y0) + 1; y < int(e.y1) - 1; ++y)
        for (int x = int(e.x0) + 1; x < int(e.x1) - 1; ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no label drawn";
    const double faceMidX = (e.x0 + e.x1 - 1) / 2.0, faceMidY = (e.y0 + e.y1 - 1) / 2.0;
    EXPECT_NEAR((left + right) / 2.0, faceMidX, 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, faceMidY, 3.0);
}

TEST(CellButtonTest, EmptyGridPaintsNothingAndTakesNoPress) {
    AccountButtons f;
    f.buttons.ColCount = 0;
    f.Render();
    EXPECT_TRUE(f.buttons.offscrn.isNull());
    f.Press(QPoint(10, 10));
    f.Release(QPoint(10, 10));
    EXPECT_EQ(f.clicks.count(), 0);
}

TEST(CellButtonTest, PressBeyondTheTablesIsIgnored) {
    AccountButtons f;
    f.buttons.CellWidth = 5;
    f.buttons.CellHeight = 5;
    f.Press(QPoint(500, 10)); // column 101
    f.Release(QPoint(500, 10));
    f.Press(QPoint(10, 200)); // row 41
    f.Release(QPoint(10, 200));
    EXPECT_EQ(f.clicks.count(), 0);
    EXPECT_EQ(f.buttons.PushButtonCol, -1);
}

TEST(CellButtonTest, ToggleTypeFlipsOncePerPress) {
    AccountButtons f;
    f.buttons.ButtonType = 2;
    for (int expected : {1, 0, 1}) {
        f.Press(f.Centre(1, 1));
        f.Release(f.Centre(1, 1));
        f.Render();
        EXPECT_EQ(f.buttons.ButtonStatus.at(1, 1), expected);
    }
    // Drawing a button up does not make it the one reported: (3, 2) was drawn down last.
    f.Press(f.Centre(3, 2));
    f.Release(f.Centre(3, 2));
    f.Press(f.Centre(1, 1));
    f.Release(f.Centre(1, 1));
    EXPECT_EQ(f.buttons.ButtonStatus.at(1, 1), 0);
    EXPECT_EQ(f.LastClick(), (std::pair<qint64, qint64>{3, 2}));
}
