// The ledger window and the month picker on screens smaller than their
// layout: shrunk by one factor, whole inside the free area, the controls
// painting at the shrunk size, and the same clicks giving the same ledger.

#include "ScreenFit.h"
#include "LedgerWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtMath>

namespace {
// The month picker's view of a ledger window: only the month it writes.
struct FakeHostForPicker : CalendarHost {
    QString month = QStringLiteral("2014年05月現在");
    QString DateFieldText() const override { return month; }
    void SetDateFieldText(const QString& text) override { month = text; }
    void MainListClear() override {}
    void RefreshMainList() override {}
    void SetScrollBarValue(int) override {}
    void RequestRepaint() override {}
};
} // namespace

TEST(ScreenFitRules, FactorIsTheLargestThatFitsAndNeverAboveOne) {
    struct Case {
        QSize layout, chrome, area;
        double factor;
    };
    const Case cases[] = {
        {{1114, 935}, {0, 25}, {1920, 1080}, 1.0},   // fits as drawn
        {{1114, 935}, {0, 25}, {1366, 768}, 0.794},  // (768 - 25) / 935, rounded down
        {{1114, 935}, {0, 25}, {1280, 800}, 0.828},  // (800 - 25) / 935
        {{1114, 935}, {4, 29}, {1000, 2000}, 0.894}, // the width decides: (1000 - 4) / 1114
        {{960, 300}, {0, 0}, {800, 600}, 0.833},     // the month picker on an 800 x 600 screen
        {{1114, 935}, {0, 25}, {1114, 960}, 1.0},    // exactly the window's size
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScreenFit::FactorFor(c.layout, c.chrome, c.area), c.factor)
            << c.area.width() << "x" << c.area.height();
}

TEST(ScreenFitRules, PlaceInsideMovesTheLeastDistance) {
    const QRect area(0, 27, 1366, 741); // a panel along the top of the screen
    struct Case {
        QRect frame, placed;
    };
    const Case cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},  // inside: stays
        {{126, -93, 1114, 960}, {126, 27, 1114, 960}}, // above the area (and taller): top edge kept inside
        {{900, 300, 800, 600}, {566, 168, 800, 600}},  // off to the right and below
        {{-50, 40, 200, 100}, {0, 40, 200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenFit::PlaceInside(c.frame, area), c.placed) << c.frame.x() << "," << c.frame.y();
}

class ScreenFitTest : public LedgerWindowFixture {};

// Common office screen sizes, and one with a panel along the top.
TEST_F(ScreenFitTest, WindowShowsWholeInsideSmallScreensAndClicksGiveTheSameLedger) {
    const QRect areas[] = {{0, 0, 1366, 768}, {0, 0, 1280, 800},  {0, 0, 1440, 900},
                           {0, 0, 1536, 864}, {0, 27, 1366, 741}, {200, 0, 1024, 700}};
    for (const QRect& area : areas) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4")
                         .arg(area.x())
                         .arg(area.y())
                         .arg(area.width())
                         .arg(area.height())
                         .toStdString());
        auto w = open();
        w->MainList->grab();
        const qint64 rows = w->MainList->RowCount;
        w->screenFit()->FitInto(area, QRect(0, 0, area.right() + 1, area.bottom() + 1));
        QApplication::processEvents();
        const double f = w->screenFit()->Factor();
        ASSERT_LT(f, 1.0);
        EXPECT_TRUE(area.contains(w->frameGeometry())) << "window outside the free area";

        // Every control that is meant to be seen lies inside the content.
        QWidget* content = w->centralWidget();
        EXPECT_EQ(content->size(), QSize(qRound(1114 * f), qRound(935 * f)));
        for (QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control == w->PopupMenu1 || control == w->MainListField || control->isHidden())
                continue;
            EXPECT_TRUE(content->rect().contains(control->geometry())) << control->objectName().toStdString();
        }
        // Shrunk by the same factor, fonts with them.
        EXPECT_EQ(w->MainButton->geometry(),
                  QRect(qRound(20 * f), qRound(507 * f), qRound(1094 * f) - qRound(20 * f),
                        qRound(915 * f) - qRound(507 * f)));
        EXPECT_EQ(w->DateField->font().pixelSize(), qRound(24 * f));
        // The button grid keeps its layout and paints its picture at the
        // shrunk size, pixel for pixel on the screen.
        EXPECT_EQ(w->MainButton->CellWidth, 119);
        EXPECT_EQ(w->MainButton->CellHeight, 27);
        w->MainButton->grab();
        EXPECT_NEAR(w->MainButton->offscrn.width(), 1071 * f, 1.0);
        EXPECT_NEAR(w->MainButton->offscrn.height(), 405 * f, 1.0);
        w->MainList->grab();
        EXPECT_EQ(w->MainList->RowCount, rows); // the grid still measures its lines in layout pixels

        // The same clicks, the same ledgers as the books give.
        for (auto [c, r, name, color] : {std::tuple{1, 1, "現金", 1}, {1, 2, "売上", 5}, {1, 4, "仕入", 6}}) {
            clickButton(*w, c, r);
            EXPECT_EQ(w->KamokuName->text(), QString::fromUtf8(name));
            EXPECT_EQ(shownCsv(*w), booksCsv(QString::fromUtf8(name), color)) << name;
        }
        // "***" refuses the shrunk click as it refuses any.
        clickButton(*w, 1, 3);
        EXPECT_EQ(w->KamokuName->text(), QStringLiteral("仕入"));
    }
}

TEST_F(ScreenFitTest, ALargerScreenGivesTheLayoutBack) {
    auto w = open();
    w->screenFit()->FitInto(QRect(0, 0, 1024, 700), QRect(0, 0, 1024, 700));
    ASSERT_LT(w->screenFit()->Factor(), 1.0);
    w->screenFit()->FitInto(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(w->screenFit()->Factor(), 1.0);
    EXPECT_EQ(w->centralWidget()->size(), QSize(1114, 935));
    EXPECT_EQ(w->MainList->geometry(), QRect(20, 58, 1058, 378));
    EXPECT_EQ(w->KamokuName->geometry(), QRect(20, 16, 305, 34));
    EXPECT_EQ(w->DateField->font().pixelSize(), 24);
    w->MainButton->grab();
    EXPECT_EQ(w->MainButton->offscrn.size(), QSize(1071, 405));
}

// The shrunk list draws the same rows, only smaller: the picture of the
// shrunk grid matches the full-size one scaled down, stripe for stripe.
TEST_F(ScreenFitTest, ShrunkGridPaintsTheSameRows) {
    auto w = open();
    clickButton(*w, 1, 1);
    const QImage full = w->MainList->grab().toImage();
    w->screenFit()->FitInto(QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768));
    const double f = w->screenFit()->Factor();
    const QImage shrunk = w->MainList->grab().toImage();
    const qint64 pitch = w->MainList->LinePitch();
    for (int line = 0; line < 6; ++line) {
        const int y = static_cast<int>(w->MainList->LineTop(line) + pitch / 2);
        // A point in the 摘要 column's background, left of any text.
        const int x = static_cast<int>(w->MainList->ColumnLeft(4) + 2);
        EXPECT_EQ(shrunk.pixelColor(qRound(x * f), qRound(y * f)), full.pixelColor(x, y)) << line;
    }
}

TEST_F(ScreenFitTest, MonthPickerFitsAndPicksTheClickedThird) {
    FakeHostForPicker host;
    CalendarWindow picker(host);
    ScreenFit fit(&picker, &picker);
    fit.FitInto(QRect(0, 0, 800, 600), QRect(0, 0, 800, 600));
    const double f = fit.Factor();
    ASSERT_LT(f, 1.0);
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(picker.frameGeometry()));
    EXPECT_EQ(picker.Calendar->geometry().width(), qRound(864 * f) - qRound(96 * f));
    EXPECT_EQ(picker.Calendar->Calendar[1].width(), qCeil(246 * f)); // month pictures at the shrunk size
    picker.show();
    // The right third, where the user sees it on the shrunk picker.
    QTest::mouseClick(picker.Calendar, Qt::LeftButton, {}, QPoint(qRound(700 * f), qRound(100 * f)));
    EXPECT_EQ(host.month, QStringLiteral("2014年06月現在"));
}
