// The month picker from the keyboard: ← → move the selected month and the
// view follows it, PageUp and PageDown move the view as ◀ and ▶ do, Return
// picks; ◀ and ▶ repeat while held; the keyboard's mark is seen.

#include "CalendarWindow.h"

#include "MonthCalendarClass.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Host : CalendarHost {
    QString month = QStringLiteral("2013年05月現在");
    QStringList calls;
    QString DateFieldText() const override { return month; }
    void SetDateFieldText(const QString& text) override {
        month = text;
        calls << text;
    }
    void MainListClear() override { calls << QStringLiteral("MainListClear"); }
    void RefreshMainList() override {}
    void SetScrollBarValue(int) override {}
    void RequestRepaint() override {}
};

struct Picker {
    std::function<QDate()> keep = MonthCalendarClass::today;
    Host host;
    std::unique_ptr<CalendarWindow> window;
    explicit Picker(QDate today) {
        MonthCalendarClass::today = [today] { return today; };
        window = std::make_unique<CalendarWindow>(host);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    ~Picker() { MonthCalendarClass::today = keep; }
    MonthCalendarClass& calendar() { return *window->Calendar; }
    void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    std::pair<qint64, qint64> Selected() { return {calendar().Year, calendar().Month}; }
    std::pair<qint64, qint64> Centre() { return {calendar().CurrentYear, calendar().CurrentMonth}; }
};

} // namespace

TEST(CalendarKeyboardTest, KeyboardStartsOnTheMonths) {
    Picker p(QDate(2014, 1, 20));
    EXPECT_EQ(QApplication::focusWidget(), p.window->Calendar);
}

TEST(CalendarKeyboardTest, ArrowsMoveTheSelectionAndTheViewFollows) {
    Picker p(QDate(2014, 1, 20));
    struct Step {
        Qt::Key key;
        std::pair<qint64, qint64> selected, centre;
    };
    const Step steps[] = {
        {Qt::Key_Left, {2013, 12}, {2014, 1}},  // the left panel: the view stays
        {Qt::Key_Left, {2013, 11}, {2013, 12}}, // out of view: it becomes the left panel
        {Qt::Key_Right, {2013, 12}, {2013, 12}},
        {Qt::Key_Right, {2014, 1}, {2013, 12}},
        {Qt::Key_Right, {2014, 2}, {2014, 1}},
        {Qt::Key_PageUp, {2014, 2}, {2013, 12}},    // the view only, as ◀
        {Qt::Key_PageUp, {2014, 2}, {2013, 11}},    // the selection is out of view now
        {Qt::Key_Right, {2013, 12}, {2013, 11}},    // the keyboard goes on from the centre month
        {Qt::Key_PageDown, {2013, 12}, {2013, 12}}, // as ▶
    };
    for (const Step& s : steps) {
        p.Key(s.key);
        EXPECT_EQ(p.Selected(), s.selected) << s.key;
        EXPECT_EQ(p.Centre(), s.centre) << s.key;
    }
    EXPECT_TRUE(p.host.calls.isEmpty()); // nothing picked yet
}

TEST(CalendarKeyboardTest, ReturnPicksTheSelectedMonthAsAClickDoes) {
    Picker p(QDate(2014, 1, 20));
    QSignalSpy picked(p.window->Calendar, &MonthCalendarClass::MouseClick);
    p.Key(Qt::Key_Left);
    p.Key(Qt::Key_Return);
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(p.host.calls, (QStringList{QStringLiteral("2013年12月現在"), QStringLiteral("MainListClear")}));
    EXPECT_EQ(p.window->result(), QDialog::Accepted);
    EXPECT_FALSE(p.window->isVisible());
}

// Years away from the keyboard: PageUp down to the month, then Return.
TEST(CalendarKeyboardTest, PageUpToAMonthYearsAwayAndPickIt) {
    Picker p(QDate(2026, 12, 1));
    for (int i = 0; i < 152; ++i)
        p.Key(Qt::Key_PageUp);
    EXPECT_EQ(p.Centre(), (std::pair<qint64, qint64>{2014, 4}));
    p.Key(Qt::Key_Return); // the selection (December 2026) is out of view: the centre month
    EXPECT_EQ(p.host.month, QStringLiteral("2014年04月現在"));
}

TEST(CalendarKeyboardTest, SelectionStopsAtTheEndsOfTheSupportedYears) {
    for (auto [today, key, selected] :
         {std::tuple{QDate(1920, 1, 5), Qt::Key_Left, std::pair<qint64, qint64>{1920, 1}},
          {QDate(2100, 12, 5), Qt::Key_Right, {2100, 12}}}) {
        Picker p(today);
        p.Key(key);
        EXPECT_EQ(p.Selected(), selected);
    }
}

// Reaching April 2014 from December 2026 is a press held on ◀, not 152 clicks.
TEST(CalendarKeyboardTest, ArrowButtonsRepeatWhileHeld) {
    Picker p(QDate(2026, 12, 1));
    const auto monthsBack = [&p] {
        return (2026 * 12 + 12) - (p.calendar().CurrentYear * 12 + p.calendar().CurrentMonth);
    };
    QTest::mousePress(p.window->PushButton1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return monthsBack() >= 3; }, 5000));
    QTest::mouseRelease(p.window->PushButton1, Qt::LeftButton);
    const qint64 afterRelease = monthsBack();
    QTest::qWait(300); // longer than the repeat interval: nothing more after the release
    EXPECT_EQ(monthsBack(), afterRelease);
    EXPECT_EQ(p.Selected(), (std::pair<qint64, qint64>{2026, 12})); // the view moved, not the selection

    // A plain click is still one step.
    QTest::mouseClick(p.window->PushButton2, Qt::LeftButton);
    EXPECT_EQ(monthsBack(), afterRelease - 1);
}

TEST(CalendarKeyboardTest, TheSelectedPanelCarriesTheMarkWhileFocused) {
    Picker p(QDate(2014, 1, 20));
    const QColor mark = p.calendar().palette().color(QPalette::Highlight);
    const auto markedAt = [&](int panel) {
        const QImage image = p.calendar().grab().toImage();
        const QRect r = p.calendar().PanelRect(panel);
        return image.pixelColor(r.center().x(), r.top() + 3) == mark;
    };
    EXPECT_TRUE(markedAt(1));
    EXPECT_FALSE(markedAt(0));
    p.Key(Qt::Key_Left);
    EXPECT_TRUE(markedAt(0));
    EXPECT_FALSE(markedAt(1));
    // The view moved away from the selection: the keyboard is on the centre.
    for (int i = 0; i < 3; ++i)
        p.Key(Qt::Key_PageUp); // December 2013 is out of view: October is the centre
    EXPECT_TRUE(markedAt(1));
    EXPECT_FALSE(markedAt(0));
    // The picture itself (what a click draws) holds no mark.
    const QRect left = p.calendar().PanelRect(0);
    EXPECT_NE(p.calendar().OffScrn.pixelColor(left.center().x(), left.top() + 3), mark);
}
