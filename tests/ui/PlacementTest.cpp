// Every secondary window opens whole on the ledger window's screen, centred
// on the ledger window, and the ledger window itself whole on its screen;
// run on screens of the sizes office machines have (see CMakeLists.txt).

#include "LedgerWindowFixture.h"

#include "AboutWindow.h"
#include "BooksCheckWindow.h"
#include "JournalWindow.h"
#include "Menu.h"
#include "MonthViews.h"
#include "PeriodLedgerWindow.h"
#include "ScreenFit.h"
#include "SearchWindow.h"
#include "SlipWindow.h"
#include "TrendWindow.h"
#include "TrialBalanceWindow.h"
#include "ViewWindow.h"

#include <QAction>
#include <QScreen>

// The placement alone, with a window manager's frame, on the free areas of
// the three screens (2560 x 1600 at 200 % is 1280 x 800 to the program).
TEST(Placement, CentredOverTheAnchorAndMovedTheLeastIntoTheScreen) {
    const QRect wide(0, 0, 1920, 1200 - 40), laptop(0, 0, 1366, 768 - 30), retina(0, 25, 1280, 800 - 25);
    struct Case {
        QRect area;
        QSize frame;  // the secondary window with its title bar and borders
        QRect anchor; // the ledger window's frame
        QRect placed;
    };
    const Case cases[] = {
        // Room round the ledger window: centred on it.
        {wide, {1238, 722}, {403, 103, 1116, 962}, {342, 223, 1238, 722}},
        // Moved to the bottom-left: the window is moved up and right, no further.
        {wide, {1238, 722}, {-300, 600, 1116, 962}, {0, 438, 1238, 722}},
        // Larger than the area one way: the top edge stays inside.
        {laptop, {1606, 834}, {250, 0, 869, 768}, {0, 0, 1606, 834}},
        {laptop, {962, 466}, {250, 0, 869, 768}, {204, 151, 962, 466}},
        {retina, {1192, 654}, {206, 25, 869, 775}, {45, 86, 1192, 654}},
        // A ledger window on a panel's edge: never under the panel.
        {retina, {300, 300}, {0, -200, 400, 300}, {50, 25, 300, 300}},
    };
    for (const Case& c : cases) {
        const QRect placed = ScreenFit::CentredOver(c.frame, c.anchor, c.area);
        EXPECT_EQ(placed, c.placed) << c.anchor.x() << "," << c.anchor.y();
        if (c.frame.width() <= c.area.width() && c.frame.height() <= c.area.height()) {
            EXPECT_TRUE(c.area.contains(placed));
        }
    }
}

class PlacementTest : public LedgerWindowFixture {};

TEST_F(PlacementTest, EveryWindowOpensWholeOnTheScreenCentredOnTheLedgerWindow) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    auto w = open();
    EXPECT_TRUE(area.contains(w->frameGeometry()));
    clickButton(*w, 1, 1);

    const auto child = [&w](auto* none) -> QWidget* {
        using W = std::remove_pointer_t<decltype(none)>;
        for (W* found : w->findChildren<W*>())
            if (found->isVisible())
                return found;
        return nullptr;
    };
    struct Opener {
        const char* name;
        std::function<QWidget*()> open;
    };
    const Opener openers[] = {
        {"trial balance", [&w] { return static_cast<QWidget*>(OpenTrialBalance(*w)); }},
        {"books check", [&w] { return static_cast<QWidget*>(OpenBooksCheck(*w)); }},
        {"slip", [&w] { return static_cast<QWidget*>(OpenSlipOfRow(*w, 2)); }},
        {"period ledger",
         [&] {
             Menu::Instance()->Entry(QStringLiteral("PeriodLedger"))->trigger();
             return child(static_cast<PeriodLedgerWindow*>(nullptr));
         }},
        {"journal",
         [&] {
             Menu::Instance()->Entry(QStringLiteral("Journal"))->trigger();
             return child(static_cast<JournalWindow*>(nullptr));
         }},
        {"search",
         [&] {
             Menu::Instance()->Entry(QStringLiteral("Search"))->trigger();
             return child(static_cast<SearchWindow*>(nullptr));
         }},
        {"trend",
         [&] {
             Menu::Instance()->Entry(QStringLiteral("Trend"))->trigger();
             return child(static_cast<TrendWindow*>(nullptr));
         }},
        {"about",
         [] {
             Menu::Instance()->Entry(QStringLiteral("AppleU"))->trigger();
             for (QWidget* top : QApplication::topLevelWidgets())
                 if (qobject_cast<AboutWindow*>(top) && top->isVisible())
                     return top;
             return static_cast<QWidget*>(nullptr);
         }},
    };
    // The ledger window where the user has left it: centred, then half off
    // the screen's bottom-left corner.
    for (const QPoint at : {w->pos(), QPoint(area.left() - 300, area.bottom() - 200)}) {
        w->move(at);
        QApplication::processEvents();
        for (const Opener& o : openers) {
            SCOPED_TRACE(std::string(o.name) + " with the ledger window at " + std::to_string(at.x()) + "," +
                         std::to_string(at.y()));
            QWidget* window = o.open();
            ASSERT_NE(window, nullptr);
            QApplication::processEvents();
            const QRect frame = window->frameGeometry();
            EXPECT_TRUE(area.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            // Centred on the ledger window wherever the screen leaves room for it.
            const QRect centred =
                QRect(QPoint(), frame.size())
                    .translated(w->frameGeometry().center() - QRect(QPoint(), frame.size()).center());
            if (area.contains(centred)) {
                EXPECT_EQ(frame, centred);
            }
            window->close();
            QApplication::processEvents();
        }
    }
}
