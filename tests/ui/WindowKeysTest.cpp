// Every list from the keyboard, alike in every window: ↑ and ↓ move the
// marked row, Return and Enter open what a double-click on that row opens,
// and Esc and Ctrl+W put a secondary window away. Alt reaches the menus by
// their access keys.

#include "LedgerWindowFixture.h"

#include "BooksCheckWindow.h"
#include "JournalWindow.h"
#include "Menu.h"
#include "MonthViews.h"
#include "PeriodLedgerWindow.h"
#include "SearchWindow.h"
#include "SlipWindow.h"
#include "TrendWindow.h"
#include "TrialBalanceWindow.h"
#include "ViewList.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// What the user sees open: the visible windows' titles (the slip's names
// its number), the ledger window's account and month, and the marked line of
// a slip that was opened (not of the window whose keys are tried).
QString Outcome(const Mototyou& w, const QWidget* tried = nullptr) {
    QStringList seen;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &w) {
            QString title = top->windowTitle();
            if (auto* slip = qobject_cast<SlipWindow*>(top); slip && slip != tried)
                title += QStringLiteral(" line %1").arg(slip->SlipList->ClickPosY);
            seen << title;
        }
    seen.sort();
    return seen.join(QLatin1Char('|')) + QStringLiteral(" / ") + w.KamokuName->text() + QLatin1Char(' ') +
           w.DateField->text();
}

// A double-click on the cell where the user sees it (a window shrunk to its
// screen shows its grid shrunk).
void DoubleClickRow(aList* list, qint64 row, qint64 column) {
    const double f = list->LayoutFactor();
    const QPoint at(static_cast<int>((list->ColumnLeft(column) + list->ColumnLeft(column + 1)) / 2.0 * f),
                    static_cast<int>((list->LineTop(row - list->TopIndex) + list->LinePitch() / 2.0) * f));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, list->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(list, &event);
    }
    QApplication::processEvents();
}

void CloseSecondaryWindows(Mototyou& w) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible())
            top->close();
    QApplication::processEvents();
}

template <typename W> W* Child(Mototyou& w) {
    for (W* found : w.findChildren<W*>())
        if (found->isVisible())
            return found;
    return nullptr;
}

} // namespace

class WindowKeysTest : public LedgerWindowFixture {
  protected:
    void SetUp() override {
        LedgerWindowFixture::SetUp();
        // A slip of three lines whose credit accounts are not in the chart:
        // three findings of the books check that lead to it.
        const auto line = [](const char* date, const char* debit, const char* credit, const char* account) {
            return books::SlipLine{QString::fromUtf8(date),
                                   QString::fromUtf8(debit),
                                   *debit ? QStringLiteral("現金") : QString(),
                                   QStringLiteral("小物"),
                                   {},
                                   QString::fromUtf8(account),
                                   QString::fromUtf8(credit)};
        };
        books::WriteSlips(
            basic(), "2014", "05",
            {slip(3, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"), "1"),
             slip(9, QStringLiteral("仕入"), QStringLiteral("現金"), 2000, QStringLiteral("材料"), "2"),
             slip(12, QStringLiteral("現金"), QStringLiteral("売上"), 700, QStringLiteral("教室"), "1"),
             line("2014/05/15", "300", "100", "雑貨"), line("", "400", "200", "雑品"),
             line("", "", "400", "雑物")});
    }
};

struct WindowCase {
    const char* name;
    // Opens the window from the ledger window showing 現金; returns it (the
    // ledger window itself for its own list).
    std::function<QWidget*(Mototyou&)> open;
    std::function<aList*(QWidget*)> list;
    // The widget that holds the keyboard for the list.
    std::function<QWidget*(QWidget*)> keys;
    qint64 column; // the cell a double-click is made on
    bool leads;    // a double-click on a row opens something
};

TEST_F(WindowKeysTest, ArrowsMoveTheMarkReturnOpensWhatADoubleClickOpensEscAndCtrlWClose) {
    const auto grid = [](QWidget* window) -> aList* { return static_cast<ReportWindow*>(window)->Grid; };
    const auto onGrid = [](QWidget* window) -> QWidget* { return static_cast<ReportWindow*>(window)->Grid; };
    const WindowCase cases[] = {
        {"ledger", [](Mototyou& w) -> QWidget* { return &w; },
         [](QWidget* window) -> aList* { return static_cast<Mototyou*>(window)->MainList; },
         [](QWidget* window) -> QWidget* { return static_cast<Mototyou*>(window)->MainListScrollBar; }, 4,
         true},
        {"trial balance", [](Mototyou& w) -> QWidget* { return OpenTrialBalance(w); }, grid, onGrid, 1, true},
        {"books check", [](Mototyou& w) -> QWidget* { return OpenBooksCheck(w); }, grid, onGrid, 1, true},
        {"period ledger",
         [](Mototyou& w) -> QWidget* {
             Menu::Instance()->Entry(QStringLiteral("PeriodLedger"))->trigger();
             auto* period = Child<PeriodLedgerWindow>(w);
             period->SelectPeriod(2014, 5, 2014, 5); // 前月繰越, then May's lines
             return period;
         },
         grid, onGrid, 4, true},
        {"journal",
         [](Mototyou& w) -> QWidget* {
             Menu::Instance()->Entry(QStringLiteral("Journal"))->trigger();
             return Child<JournalWindow>(w);
         },
         grid, onGrid, 3, true},
        {"search",
         [](Mototyou& w) -> QWidget* {
             Menu::Instance()->Entry(QStringLiteral("Search"))->trigger();
             auto* s = Child<SearchWindow>(w);
             QSignalSpy done(s, &SearchWindow::searchFinished);
             s->StartSearch();
             done.wait(10000);
             return s;
         },
         grid, onGrid, 3, true},
        {"trend",
         [](Mototyou& w) -> QWidget* {
             Menu::Instance()->Entry(QStringLiteral("Trend"))->trigger();
             return Child<TrendWindow>(w);
         },
         grid, onGrid, 4, true}, // column 4: May (2: 前期繰越, 3: April)
        {"slip", [](Mototyou& w) -> QWidget* { return OpenSlipOfRow(w, 5); }, grid, onGrid, 1, false},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        w->activateWindow();
        clickButton(*w, 1, 1); // 現金
        QWidget* window = c.open(*w);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        aList* list = c.list(window);
        ASSERT_GE(list->Cell.usedRows(), 3);

        // What a double-click on the second row opens.
        DoubleClickRow(list, 2, c.column);
        const QString byClick = Outcome(*w, window);
        CloseSecondaryWindows(*w);
        clickButton(*w, 1, 1); // the ledger window as it was
        window = c.open(*w);
        list = c.list(window);
        QWidget* keys = c.keys(window);
        QApplication::setActiveWindow(window);
        keys->setFocus();
        ASSERT_TRUE(keys->hasFocus());
        const QString before = Outcome(*w, window);
        EXPECT_EQ(byClick != before, c.leads) << byClick.toStdString();

        // Nothing marked: ↓ marks the first line in view; then row by row, never past the ends.
        list->ClickPosY = 0;
        list->ClickPosX = c.column;
        struct Step {
            Qt::Key key;
            qint64 marked;
        };
        for (const Step& s : {Step{Qt::Key_Down, 1},
                              {Qt::Key_Up, 1},
                              {Qt::Key_Down, 2},
                              {Qt::Key_Down, 3},
                              {Qt::Key_Up, 2}}) {
            QTest::keyClick(keys, s.key);
            EXPECT_EQ(list->ClickPosY, s.marked) << s.key;
        }
        EXPECT_EQ(Outcome(*w, window), before) << "the arrows open nothing";
        ASSERT_EQ(list->ClickPosY, 2);
        QTest::keyClick(keys, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(Outcome(*w, window), byClick) << "Return opens what the double-click opened";
        if (c.leads) {
            CloseSecondaryWindows(*w);
            clickButton(*w, 1, 1);
            window = c.open(*w);
            list = c.list(window);
            keys = c.keys(window);
            QApplication::setActiveWindow(window);
            keys->setFocus();
            list->ClickPosY = 1;
            list->ClickPosX = c.column;
            QTest::keyClick(keys, Qt::Key_Down);
            ASSERT_EQ(list->ClickPosY, 2);
            QTest::keyClick(keys, Qt::Key_Enter, Qt::KeypadModifier);
            QApplication::processEvents();
            EXPECT_EQ(Outcome(*w, window), byClick) << "Enter as Return";
        }

        // Esc and Ctrl+W put a secondary window away (the ledger window stays).
        if (window != w.get())
            for (const QKeySequence& close :
                 {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
                CloseSecondaryWindows(*w);
                QPointer<QWidget> again = c.open(*w);
                ASSERT_FALSE(again.isNull());
                QApplication::setActiveWindow(again);
                c.keys(again)->setFocus();
                QTest::keySequence(c.keys(again), close);
                QApplication::processEvents();
                EXPECT_TRUE(again.isNull() || !again->isVisible()) << close.toString().toStdString();
            }
        CloseSecondaryWindows(*w);
    }
}

// The marked row is kept in view: ↓ past the last line in view scrolls by one.
TEST_F(WindowKeysTest, TheMarkedRowStaysInView) {
    QVector<books::SlipLine> slips;
    for (int i = 0; i < 60; ++i)
        slips.push_back(slip(1 + i % 28, QStringLiteral("現金"), QStringLiteral("売上"), 10 + i,
                             QStringLiteral("行%1").arg(i)));
    books::WriteSlips(basic(), "2014", "05", slips);
    auto w = open();
    clickButton(*w, 1, 1);
    aList* list = w->MainList;
    w->MainListScrollBar->setFocus();
    const qint64 lines = list->LinesInView();
    ASSERT_GT(lines, 5);
    QTest::keyClick(w->MainListScrollBar, Qt::Key_Down); // marks row 1
    for (qint64 i = 1; i < lines; ++i)
        QTest::keyClick(w->MainListScrollBar, Qt::Key_Down);
    EXPECT_EQ(list->ClickPosY, lines);
    EXPECT_EQ(list->TopIndex, 1);
    QTest::keyClick(w->MainListScrollBar, Qt::Key_Down);
    EXPECT_EQ(list->ClickPosY, lines + 1);
    EXPECT_EQ(list->TopIndex, 2);
    EXPECT_EQ(w->MainListScrollBar->value(), 2);
    // End scrolls as before; ↑ brings the mark back into view.
    QTest::keyClick(w->MainListScrollBar, Qt::Key_End);
    QTest::keyClick(w->MainListScrollBar, Qt::Key_Up);
    EXPECT_EQ(list->ClickPosY, lines);
    EXPECT_EQ(list->TopIndex, lines);
}

// Alt and the access key open the menu; no untitled menu comes first.
TEST_F(WindowKeysTest, AltAndTheAccessKeyOpenTheMenus) {
    auto w = open();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    for (const auto& [key, name] : {std::pair{Qt::Key_F, "UntitledMenu2"}, {Qt::Key_E, "UntitledMenu0"}}) {
        QMenu* menu = Menu::Instance()->MenuNamed(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(w.get(), key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible()) << name;
        menu->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(Menu::Instance()->actions().first()->menu(), Menu::Instance()->MenuNamed("UntitledMenu2"));
}
