// The program as it opens on a real screen of the size the test runs on
// (see tests/ui/CMakeLists.txt): the month picker and then the ledger window
// whole inside the screen's free area, and a click giving the same ledger as
// the books.

#include "LedgerWindowFixture.h"
#include "ScreenFit.h"

#include <QMenuBar>
#include <QScreen>

class ScreenSizeTest : public LedgerWindowFixture {};

TEST_F(ScreenSizeTest, PickerAndWindowOpenWholeInsideTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();

    Mototyou w(basic());
    w.show();
    bool pickerInside = false, pickerShrunk = false;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<CalendarWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        pickerInside = area.contains(picker->frameGeometry());
        pickerShrunk = picker->width() < 960;
        QTest::keyClick(picker->Calendar, Qt::Key_Return);
    });
    w.Event_Opening(); // ends with the month picker
    EXPECT_TRUE(pickerInside);
    EXPECT_EQ(pickerShrunk, area.width() < 960 + 4); // shrunk only where it must be
    EXPECT_EQ(w.DateField->text(), QStringLiteral("2014年05月現在"));

    QApplication::processEvents();
    EXPECT_TRUE(area.contains(w.frameGeometry()))
        << w.frameGeometry().y() << " " << w.frameGeometry().height() << " in " << area.height();
    const double f = w.screenFit()->Factor();
    EXPECT_EQ(f < 1.0, area.height() < w.menuBar()->height() + 935 + 4);

    // The button grid's picture is made at the screen's density and the
    // shrink factor: drawn on the screen pixel for pixel.
    w.MainButton->grab();
    const double density = w.devicePixelRatioF() * f;
    EXPECT_EQ(w.MainButton->offscrn.devicePixelRatio(), w.devicePixelRatioF());
    EXPECT_NEAR(w.MainButton->offscrn.width(), 1071 * density, 1.0);

    clickButton(w, 1, 1);
    EXPECT_EQ(shownCsv(w), booksCsv(QStringLiteral("現金"), 1));
    clickButton(w, 1, 5);
    EXPECT_EQ(w.KamokuName->text(), QStringLiteral("普通預金"));
    EXPECT_EQ(shownCsv(w), booksCsv(QStringLiteral("普通預金"), 1));
}
