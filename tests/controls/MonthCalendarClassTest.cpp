// The three-month calendar: its arithmetic, the month walk with its clamps,
// and the click that picks a third.

#include "MonthCalendarClass.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A calendar of the picker's size opened on a fixed "today".
struct OpenCalendar {
    // Year and Month hold the picked month and CurrentYear and CurrentMonth the month in view;
    // after Opening both pairs equal the injected today's year and month.
    MonthCalendarClass calendar;
    explicit OpenCalendar(QDate today) {
        // today is a static hook shared by every calendar, so the real one is kept here and put
        // back once Opening has read the injected date, keeping the fake date out of later tests.
        const auto keep = MonthCalendarClass::today;
        MonthCalendarClass::today = [today] { return today; };
        calendar.resize(768, 256);
        calendar.Opening();
        MonthCalendarClass::today = keep;
    }
};

} // namespace

TEST(MonthCalendarTest, LeapYearsAndMonthLengths) {
    struct Case {
        qint64 year;
        bool leap;
    };
    // 1900 and 2100 are century years that are not leap years, while 2000 is, so February's length
    // checks both the hundred and the four-hundred year rules.
    for (const Case c : {Case{1900, false}, {2000, true}, {2024, true}, {2100, false}, {2014, false}}) {
        EXPECT_EQ(MonthCalendarClass::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(MonthCalendarClass::GetDaysOfMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    // A month outside 1..12 gives zero days rather than an error.
    EXPECT_EQ(MonthCalendarClass::GetDaysOfMonth(2014, 0), 0);
    EXPECT_EQ(MonthCalendarClass::GetDaysOfMonth(2014, 13), 0);
    EXPECT_EQ(MonthCalendarClass::GetDaysOfMonth(2014, 12), 31);
}

TEST(MonthCalendarTest, DayOfWeekOfTheFirstMatchesTheGregorianCalendar) {
    // Days run 0 for Sunday to 6 for Saturday: 1 January 1920 was a Thursday (4) and 1 January
    // 2014 a Wednesday (3). QDate::dayOfWeek gives 1..7 with Sunday as 7, so % 7 maps it onto the
    // same scale.
    EXPECT_EQ(MonthCalendarClass::GetDayOfWeek(1920, 1), 4);
    EXPECT_EQ(MonthCalendarClass::GetDayOfWeek(2014, 1), 3);
    for (int y = 1920; y <= 2100; ++y)
        for (int m = 1; m <= 12; ++m) {
            ASSERT_EQ(MonthCalendarClass::GetDayOfWeek(y, m), QDate(y, m, 1).dayOfWeek() % 7)
                << y << "-" << m;
            ASSERT_EQ(MonthCalendarClass::GetDaysOfMonth(y, m), QDate(y, m, 1).daysInMonth())
                << y << "-" << m;
        }
}

// The month steps first and the year is then held inside 1920..2100, so stepping back from January
// 1920 lands on December 1920, not December 1919.
TEST(MonthCalendarTest, MonthWalkClampsTheYearAfterTheStep) {
    struct Case {
        bool forward;
        qint64 year, month, yearAfter, monthAfter;
    };
    const Case cases[] = {
        {false, 2014, 1, 2013, 12}, {false, 2014, 5, 2014, 4}, {false, 1920, 1, 1920, 12},
        {true, 2014, 12, 2015, 1},  {true, 2014, 5, 2014, 6},  {true, 2100, 12, 2100, 1},
    };
    for (const Case& c : cases) {
        // Through the control's own operations, which move only the view.
        OpenCalendar f(QDate(static_cast<int>(c.year), static_cast<int>(c.month), 15));
        c.forward ? f.calendar.IncMonth() : f.calendar.DecMonth();
        EXPECT_EQ(f.calendar.CurrentYear, c.yearAfter) << c.year << "-" << c.month;
        EXPECT_EQ(f.calendar.CurrentMonth, c.monthAfter) << c.year << "-" << c.month;
        EXPECT_EQ(f.calendar.Year, c.year);
        EXPECT_EQ(f.calendar.Month, c.month);
    }
}

TEST(MonthCalendarTest, ClickPicksTheMonthOfItsThird) {
    struct Case {
        QDate today;
        int x;
        qint64 year, month;
    };
    // The 768-pixel control has three 256-pixel thirds: x 255 is still the previous month and x
    // 256 is already the middle one, and December's following third rolls over into January of the
    // next year.
    const Case cases[] = {
        {QDate(2014, 1, 10), 10, 2013, 12}, {QDate(2014, 1, 10), 300, 2014, 1},
        {QDate(2014, 1, 10), 767, 2014, 2}, {QDate(2014, 12, 10), 600, 2015, 1},
        {QDate(2014, 6, 10), 255, 2014, 5}, {QDate(2014, 6, 10), 256, 2014, 6},
        {QDate(2100, 12, 1), 700, 2101, 1}, // a click does not clamp
    };
    for (const Case& c : cases) {
        OpenCalendar f(c.today);
        QSignalSpy spy(&f.calendar, &MonthCalendarClass::MouseClick);
        QTest::mouseClick(&f.calendar, Qt::LeftButton, {}, QPoint(c.x, 100));
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(f.calendar.Year, c.year) << c.x;
        EXPECT_EQ(f.calendar.Month, c.month) << c.x;
        // A click changes only the picked month, never the month in view.
        EXPECT_EQ(f.calendar.CurrentMonth, c.today.month()); // the view stays
    }
}

// The selected panel is drawn without a bevel; the others are raised.
TEST(MonthCalendarTest, OnlyTheSelectedPanelIsPressed) {
    OpenCalendar f(QDate(2014, 1, 10));
    // A raised panel shows a white highlight one pixel inside its left edge, which a pressed panel
    // lacks.
    const qint64 lefts[] = {2, 257, 512};
    auto raised = [&](int i) {
        return f.calendar.OffScrn.pixelColor(int(lefts[i] + 1), 100) == QColor(Qt::white);
    };
    EXPECT_TRUE(raised(0));
    EXPECT_FALSE(raised(1));
    EXPECT_TRUE(raised(2));
    // x 700 lies in the third panel, so February 2014 becomes the picked month and that panel is
    // drawn pressed.
    QTest::mouseClick(&f.calendar, Qt::LeftButton, {}, QPoint(700, 100));
    EXPECT_TRUE(raised(0));
    EXPECT_TRUE(raised(1));
    EXPECT_FALSE(raised(2));
    // Walked out of view: no panel pressed.
    f.calendar.DecMonth();
    f.calendar.DecMonth();
    EXPECT_TRUE(raised(0) && raised(1) && raised(2));
    EXPECT_EQ(f.calendar.Calendar[1].size(), QSize(246, 244));
    // A sunken outer frame round a black inner one, on every side.
    const QImage& o = f.calendar.OffScrn;
    // The outer frame is dark at the left and light at the right, which gives a sunken look, with
    // a black line just inside it.
    EXPECT_EQ(o.pixelColor(0, 100), QColor(128, 128, 128));
    EXPECT_EQ(o.pixelColor(1, 100), QColor(Qt::black));
    EXPECT_EQ(o.pixelColor(767, 100), QColor(Qt::white));
    EXPECT_EQ(o.pixelColor(300, 254), QColor(Qt::black));
}
