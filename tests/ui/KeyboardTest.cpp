// The ledger window from the keyboard alone: the Tab round, the account
// buttons, the list, the month picker, and the division selector that no
// key may reach.

#include "LedgerWindowFixture.h"

#include "RectangleShape.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

class KeyboardTest : public LedgerWindowFixture {
  protected:
    std::unique_ptr<Mototyou> openWithFocus() {
        auto w = open();
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        w->MainButton->setFocus();
        QApplication::processEvents();
        return w;
    }
    static void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(to, k, m);
        QApplication::processEvents();
    }
};

// The fault: Tab reached the hidden division selector, Down changed it, and
// every ledger (and print) after that showed one division only.
TEST_F(KeyboardTest, NoTabStopDownOrSpaceChangesTheDivision) {
    auto w = openWithFocus();
    ASSERT_NE(booksCsv(QStringLiteral("現金"), 1), [&] {
        Built one = build(QStringLiteral("2014年05月現在"), QStringLiteral("現金"), 1);
        ledger::BuildLedger(*ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在"), 1,
                                                       QStringLiteral("彩陶舎")),
                            QStringLiteral("現金"), 1, one.Cell, one.records, one.totals);
        return ledger::LedgerCsv(one.Cell, one.totals);
    }()) << "the books must tell one division from all";

    QList<QWidget*> stops;
    QStringList opened;
    for (int i = 0; i < 12; ++i) {
        // The window's own focus widget: a modal window that came and went
        // may have left no window active.
        QWidget* at = w->focusWidget();
        ASSERT_NE(at, nullptr);
        stops << at;
        opened << answeringModals([&] {
            key(at, Qt::Key_Down);
            key(at, Qt::Key_Space);
        });
        QApplication::setActiveWindow(w.get());
        key(w->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_FALSE(stops.contains(w->PopupMenu1));
    EXPECT_EQ(w->PopupMenu1->currentIndex(), 0);
    // Space did reach every stop: it opened the month picker and the print dialog.
    EXPECT_TRUE(opened.contains(QStringLiteral("カレンダー")));
    EXPECT_TRUE(opened.contains(QStringLiteral("印刷内容選択")));

    clickButton(*w, 1, 1);
    EXPECT_EQ(w->PopupMenu1->currentIndex(), 0);
    EXPECT_EQ(shownCsv(*w), booksCsv(QStringLiteral("現金"), 1));
    ASSERT_TRUE(w->PrintRequestOfWindow().books);
    EXPECT_EQ(w->PrintRequestOfWindow().books->divisionIndex(), 0);
    EXPECT_EQ(w->PrintRequestOfWindow().books->divisionName(), QStringLiteral("全体"));
}

TEST_F(KeyboardTest, DivisionSelectorIgnoresEveryInputSentToIt) {
    auto w = openWithFocus();
    EXPECT_EQ(w->PopupMenu1->focusPolicy(), Qt::NoFocus);
    w->PopupMenu1->setFocus();
    EXPECT_FALSE(w->PopupMenu1->hasFocus());
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_F4})
        QTest::keyClick(w->PopupMenu1, k);
    QWheelEvent wheel(QPointF(5, 5), w->PopupMenu1->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->PopupMenu1, &wheel);
    QTest::mouseClick(w->PopupMenu1, Qt::LeftButton);
    EXPECT_EQ(w->PopupMenu1->currentIndex(), 0);
    EXPECT_EQ(w->PopupMenu1->currentText(), QStringLiteral("全体"));
}

TEST_F(KeyboardTest, TabGoesRoundTheAccountsTheListChangePrintAndQuit) {
    auto w = openWithFocus();
    const QList<QWidget*> round = {w->MainButton,  w->MainListScrollBar, w->Rectangle10,
                                   w->PushButton2, w->PushButton1,       w->MainButton};
    for (int i = 0; i + 1 < round.size(); ++i) {
        ASSERT_EQ(QApplication::focusWidget(), round[i]) << i;
        key(round[i], Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->MainButton));
    key(w->MainButton, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->PushButton1));
}

TEST_F(KeyboardTest, ArrowsAndReturnOrSpaceChooseAccountsAsClicksDo) {
    auto w = openWithFocus();
    struct Step {
        Qt::Key key;
        const char* shown; // the account the list shows afterwards
    };
    // Buttons fill column by column: 現金, 売上, ***, 仕入, 普通預金.
    const Step steps[] = {
        {Qt::Key_Return, "現金"}, {Qt::Key_Down, "現金"}, // moves the mark only
        {Qt::Key_Space, "売上"},  {Qt::Key_Down, "売上"}, // over "***" to 仕入
        {Qt::Key_Enter, "仕入"},  {Qt::Key_Up, "仕入"},   // back over "***" to 売上
        {Qt::Key_Up, "仕入"},     {Qt::Key_Up, "仕入"},   // at the top edge: stays on 現金
        {Qt::Key_Return, "現金"},
    };
    for (const Step& s : steps) {
        key(w->MainButton, s.key);
        EXPECT_EQ(w->KamokuName->text(), QString::fromUtf8(s.shown)) << s.key;
    }
    EXPECT_EQ(w->MainButton->FocusRow, 1);
    EXPECT_EQ(shownCsv(*w), booksCsv(QStringLiteral("現金"), 1));
    // The chosen button is drawn down, as after a click.
    EXPECT_EQ(w->MainButton->ButtonStatus.at(1, 1), 1);
    EXPECT_EQ(w->MainButton->ButtonStatus.at(1, 4), 0);

    // A "***" button cannot be chosen from the keyboard either.
    w->MainButton->FocusRow = 3;
    key(w->MainButton, Qt::Key_Return);
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
    EXPECT_EQ(w->MainButton->PushButtonRow, 1);
}

TEST_F(KeyboardTest, ClickMovesTheKeyboardMarkToTheClickedButton) {
    auto w = openWithFocus();
    clickButton(*w, 1, 4);
    EXPECT_EQ(std::pair(w->MainButton->FocusCol, w->MainButton->FocusRow), std::pair(qint64{1}, qint64{4}));
    key(w->MainButton, Qt::Key_Down);
    key(w->MainButton, Qt::Key_Space);
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("普通預金"));
}

// The mark is seen: a frame in the selection colour inside the marked button.
TEST_F(KeyboardTest, FocusMarkIsDrawnOnTheMarkedButtonOnly) {
    auto w = openWithFocus();
    ASSERT_TRUE(w->MainButton->hasFocus());
    key(w->MainButton, Qt::Key_Down);
    const QImage image = w->MainButton->grab().toImage();
    const QColor mark = w->MainButton->palette().color(QPalette::Highlight);
    const auto marked = w->MainButton->ButtonEdges(1, 2), other = w->MainButton->ButtonEdges(1, 1);
    EXPECT_EQ(image.pixelColor(int(marked.x0 + 30), int(marked.y0 + 2)), mark);
    EXPECT_NE(image.pixelColor(int(other.x0 + 30), int(other.y0 + 2)), mark);
    w->MainListScrollBar->setFocus();
    const QImage unfocused = w->MainButton->grab().toImage();
    EXPECT_NE(unfocused.pixelColor(int(marked.x0 + 30), int(marked.y0 + 2)), mark);
}

TEST_F(KeyboardTest, KeysScrollTheList) {
    auto w = openWithFocus();
    struct Step {
        bool onButtons; // the keyboard on the account buttons, else on the list's scroll bar
        Qt::Key key;
        int top; // the list's first row afterwards
    };
    const Step steps[] = {
        {false, Qt::Key_Down, 2},
        {false, Qt::Key_PageDown, 12},
        {false, Qt::Key_Up, 11},
        {false, Qt::Key_End, 90},
        {false, Qt::Key_Home, 1},
        // From the account buttons the page keys scroll the list too; the arrows move the mark.
        {true, Qt::Key_PageDown, 11},
        {true, Qt::Key_End, 90},
        {true, Qt::Key_PageUp, 80},
        {true, Qt::Key_Down, 80},
        {true, Qt::Key_Home, 1},
    };
    for (const Step& s : steps) {
        QWidget* target = s.onButtons ? static_cast<QWidget*>(w->MainButton) : w->MainListScrollBar;
        target->setFocus();
        key(target, s.key);
        EXPECT_EQ(w->MainListScrollBar->value(), s.top) << s.key;
        EXPECT_EQ(w->MainList->TopIndex, s.top) << s.key;
    }
}

TEST_F(KeyboardTest, ChangeBoxOpensThePickerFromTheKeyboard) {
    auto w = openWithFocus();
    clickButton(*w, 1, 1);
    // Ctrl+M from anywhere in the window; the picker's → and Return pick June.
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        auto* picker = qobject_cast<CalendarWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        seen << picker->windowTitle();
        QTest::keyClick(picker->Calendar, Qt::Key_Right);
        QTest::keyClick(picker->Calendar, Qt::Key_Return);
    });
    key(w->MainButton, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList{QStringLiteral("カレンダー")});
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年06月現在"));
    EXPECT_TRUE(w->KariTotal->text().isEmpty()); // emptied as a picked month always does

    // Tab to 変更 and Space: the picker again.
    w->Rectangle10->setFocus();
    ASSERT_TRUE(w->Rectangle10->hasFocus());
    const QStringList again = answeringModals([&] { key(w->Rectangle10, Qt::Key_Space); });
    EXPECT_EQ(again.value(0), QStringLiteral("カレンダー"));
    // The picker opened on the month shown, and Return picked it.
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年06月現在"));
}
