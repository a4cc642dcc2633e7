// The list's scroll bar can be seen: a dark thumb on a light track (it was
// grey 247 on grey 230), and a frame in the selection colour while it has
// the keyboard's focus.

#include "LedgerScrollBarStyle.h"
#include "LedgerWindowFixture.h"

#include <QScrollBar>
#include <QStyleOptionSlider>

class ScrollBarLookTest : public LedgerWindowFixture {
  protected:
    static QRect part(QScrollBar* bar, QStyle::SubControl which) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, which, bar);
    }
};

TEST_F(ScrollBarLookTest, ThumbStandsOutFromTheTrack) {
    auto w = open();
    for (int value : {1, 45, 90}) {
        w->MainListScrollBar->setValue(value);
        const QImage image = w->MainListScrollBar->grab().toImage();
        const QRect thumb = part(w->MainListScrollBar, QStyle::SC_ScrollBarSlider);
        ASSERT_GE(thumb.height(), 16) << value;
        const QColor inThumb = image.pixelColor(thumb.center());
        EXPECT_EQ(inThumb, LedgerScrollBarStyle::kThumb) << value;
        // The track above or below the thumb, whichever there is more of.
        const QRect track = part(w->MainListScrollBar,
                                 value < 45 ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
        const QColor inTrack = image.pixelColor(track.center());
        EXPECT_EQ(inTrack, LedgerScrollBarStyle::kTrack) << value;
        EXPECT_GT(inTrack.lightness() - inThumb.lightness(), 100) << value;
    }
}

TEST_F(ScrollBarLookTest, FocusedBarIsFramedInTheSelectionColour) {
    auto w = open();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    const QColor mark = w->MainListScrollBar->palette().color(QPalette::Highlight);
    const int middle = w->MainListScrollBar->height() / 2;
    w->MainButton->setFocus();
    EXPECT_NE(w->MainListScrollBar->grab().toImage().pixelColor(1, middle), mark);
    w->MainListScrollBar->setFocus();
    ASSERT_TRUE(w->MainListScrollBar->hasFocus());
    EXPECT_EQ(w->MainListScrollBar->grab().toImage().pixelColor(1, middle), mark);
}
