// The month picker: what picking a month writes into the ledger window and
// in which order, and that the picker cannot be left without a month.

#include "CalendarWindow.h"

#include "MonthCalendarClass.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// It records each call the picker makes on its host as text, in order, so a test can compare the
// whole sequence at once; the date field also keeps the last text written.
class FakeLedgerWindow : public CalendarHost {
  public:
    // This starts on a month other than any test's today, so writing and reading the field can be
    // told apart.
    QString dateField = QStringLiteral("2013年05月現在");
    QStringList calls;

    QString DateFieldText() const override { return dateField; }
    void SetDateFieldText(const QString& text) override {
        dateField = text;
        calls << QStringLiteral("DateField=") + text;
    }
    void MainListClear() override { calls << QStringLiteral("MainListClear"); }
    void RefreshMainList() override { calls << QStringLiteral("aListRefresh"); }
    void SetScrollBarValue(int value) override { calls << QStringLiteral("ScrollBar=%1").arg(value); }
    void RequestRepaint() override { calls << QStringLiteral("Repaint"); }
};

// Today is fixed for the calendar inside the picker.
struct Picker {
    // MonthCalendarClass::today is a static hook; it is saved here and restored by the destructor,
    // so the fixed day of one test does not reach the next.
    std::function<QDate()> keep = MonthCalendarClass::today;
    FakeLedgerWindow ledger;
    std::unique_ptr<CalendarWindow> window;

    explicit Picker(QDate today, std::optional<QDate> changeFrom = std::nullopt) {
        MonthCalendarClass::today = [today] { return today; };
        window = std::make_unique<CalendarWindow>(ledger, nullptr, changeFrom);
    }
    ~Picker() { MonthCalendarClass::today = keep; }
    void ClickThird(int third) {
        // The calendar is 768 pixels wide in three 256-pixel panels, so the click lands at the
        // middle of a panel: third 1 gives x 128, 2 gives 384, 3 gives 640.
        QTest::mouseClick(window->Calendar, Qt::LeftButton, {}, QPoint(128 + 256 * (third - 1), 120));
    }
};

} // namespace

TEST(CalendarWindowTest, OpensAsAFixedModalPickerOnTodaysMonth) {
    Picker p(QDate(2014, 1, 20));
    CalendarWindow& w = *p.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("カレンダー"));
    EXPECT_EQ(w.size(), QSize(960, 300));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.isModal());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.Calendar->geometry(), QRect(96, 24, 768, 256));
    EXPECT_EQ(w.DateBufferField->text(), QStringLiteral("2013年05月現在"));
    // The calendar shows the current month selected, whatever the ledger shows.
    EXPECT_EQ(w.Calendar->Year, 2014);
    EXPECT_EQ(w.Calendar->Month, 1);
    EXPECT_TRUE(p.ledger.calls.isEmpty());
}

// A click on any panel gives the same five calls in the same order; the panels are the month
// before, the month of and the month after today, even across a year, as December 2014 with panel
// 3 gives 2015年01月.
TEST(CalendarWindowTest, PickingWritesTheMonthAndEmptiesTheLedgerInOrder) {
    struct Case {
        QDate today;
        int third;
        QString month;
    };
    const Case cases[] = {
        {QDate(2014, 1, 20), 1, QStringLiteral("2013年12月現在")},
        {QDate(2014, 1, 20), 2, QStringLiteral("2014年01月現在")},
        {QDate(2014, 12, 1), 3, QStringLiteral("2015年01月現在")},
        {QDate(2013, 5, 1), 2, QStringLiteral("2013年05月現在")}, // the month already shown
    };
    for (const Case& c : cases) {
        Picker p(c.today);
        p.window->show();
        p.ClickThird(c.third);
        EXPECT_EQ(p.ledger.calls, (QStringList{QStringLiteral("DateField=") + c.month, "MainListClear",
                                               "aListRefresh", "ScrollBar=1", "Repaint"}));
        EXPECT_EQ(p.window->result(), QDialog::Accepted);
        EXPECT_FALSE(p.window->isVisible());
    }
}

// Two ◀ and one ▶ move the view from January 2014 back to December 2013 while the selected month
// stays at 1; the left panel then picks November 2013.
TEST(CalendarWindowTest, ArrowsMoveOnlyTheView) {
    Picker p(QDate(2014, 1, 20));
    p.window->PushButton1->click();
    p.window->PushButton1->click();
    p.window->PushButton2->click();
    EXPECT_EQ(p.window->Calendar->CurrentYear, 2013);
    EXPECT_EQ(p.window->Calendar->CurrentMonth, 12);
    EXPECT_EQ(p.window->Calendar->Month, 1);
    EXPECT_TRUE(p.ledger.calls.isEmpty());
    p.ClickThird(1);
    EXPECT_EQ(p.ledger.dateField, QStringLiteral("2013年11月現在"));
}

// OK applies the text buffered when the picker opened, which is the ledger's own 2013年05月, with
// the same calls as a click except Repaint.
TEST(CalendarWindowTest, OkAppliesTheBufferedTextWithoutRepaint) {
    Picker p(QDate(2014, 1, 20));
    p.window->PushButton3->click();
    EXPECT_EQ(p.ledger.calls,
              (QStringList{"DateField=2013年05月現在", "MainListClear", "aListRefresh", "ScrollBar=1"}));
}

// Opened without a month to change from, the picker ignores Escape and refuses close(), so the
// ledger cannot be left without a month.
TEST(CalendarWindowTest, CannotBeDismissedWithoutAMonth) {
    Picker p(QDate(2014, 1, 20));
    p.window->show();
    QTest::keyClick(p.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(p.window->isVisible());
    EXPECT_FALSE(p.window->close());
    EXPECT_TRUE(p.window->isVisible());
    EXPECT_TRUE(p.ledger.calls.isEmpty());
}

// Opened with 変更 the picker starts on the month shown, and Esc or its close
// button put it away with the month and the ledger as they were; a month
// picked there is applied as at start-up.
TEST(CalendarWindowTest, ChangingTheMonthCanBeCancelled) {
    // Each way of cancelling gets a fresh picker, and each must leave no call on the ledger.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Esc" : "close button");
        Picker p(QDate(2014, 1, 20), QDate(2013, 5, 1));
        EXPECT_TRUE(p.window->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(p.window->Calendar->Year, 2013);
        EXPECT_EQ(p.window->Calendar->Month, 5);
        p.window->show();
        if (byEscape)
            QTest::keyClick(p.window.get(), Qt::Key_Escape);
        else
            EXPECT_TRUE(p.window->close());
        EXPECT_FALSE(p.window->isVisible());
        EXPECT_EQ(p.window->result(), QDialog::Rejected);
        EXPECT_TRUE(p.ledger.calls.isEmpty());
        EXPECT_EQ(p.ledger.dateField, QStringLiteral("2013年05月現在"));
    }
    Picker p(QDate(2014, 1, 20), QDate(2013, 5, 1));
    // After the loop a new picker is used, so the pick is made from the month given, May 2013,
    // rather than from today.
    p.ClickThird(3); // 2013-06, right of the month shown
    EXPECT_EQ(p.ledger.dateField, QStringLiteral("2013年06月現在"));
    EXPECT_EQ(p.window->result(), QDialog::Accepted);
}
