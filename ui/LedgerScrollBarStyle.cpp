/*
 * Repaints scroll bars in the ledger window's colours and leaves geometry, hit testing and
 * behaviour to the proxied base style. pixelMetric changes only the minimum thumb length.
 * drawComplexControl handles only CC_ScrollBar with a slider option and hands everything else to
 * QProxyStyle. The part rectangles it paints come from proxy()->subControlRect, so the painting
 * always lines up with the base style's layout.
 */
#include "LedgerScrollBarStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

namespace {
const QColor kBorder(0, 0, 0);
const QColor kPressedBox(184, 184, 184);
const QColor kPressedThumb(56, 56, 56);

// A filled triangle pointing the way its arrow box scrolls.
void drawArrow(QPainter& p, const QRectF& box, Qt::ArrowType direction) {
    // The arrow scales with the box's shorter side. For a 16×16 box, s = 4.48, so an up arrow is
    // 8.96 pixels wide and 4.48 pixels tall.
    const double s = std::min(box.width(), box.height()) * 0.28;
    const QPointF c = box.center();
    QPainterPath path;
    switch (direction) {
    case Qt::UpArrow:
        // The comma operator chains the three path calls as one statement inside the case.
        path.moveTo(c.x() - s, c.y() + s / 2), path.lineTo(c.x() + s, c.y() + s / 2),
            path.lineTo(c.x(), c.y() - s / 2);
        break;
    case Qt::DownArrow:
        path.moveTo(c.x() - s, c.y() - s / 2), path.lineTo(c.x() + s, c.y() - s / 2),
            path.lineTo(c.x(), c.y() + s / 2);
        break;
    case Qt::LeftArrow:
        path.moveTo(c.x() + s / 2, c.y() - s), path.lineTo(c.x() + s / 2, c.y() + s),
            path.lineTo(c.x() - s / 2, c.y());
        break;
    default:
        // The default branch draws the right-pointing arrow, which is what the forward box of a
        // horizontal bar asks for.
        path.moveTo(c.x() - s / 2, c.y() - s), path.lineTo(c.x() - s / 2, c.y() + s),
            path.lineTo(c.x() + s / 2, c.y());
        break;
    }
    path.closeSubpath();
    // Antialiasing is turned on only for the triangle. Restoring the painter keeps the box borders
    // crisp and unsmoothed.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, kBorder);
    p.restore();
}

// A box with the window's 1-pixel black border.
void drawBox(QPainter& p, const QRect& r, const QColor& fill) {
    p.fillRect(r, fill);
    // A pen of width 0 is cosmetic, so the border stays one pixel wide at any painter scale.
    p.setPen(QPen(kBorder, 0));
    p.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one pixel on the right and bottom keeps the whole outline inside
    // r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
} // namespace

const QColor LedgerScrollBarStyle::kTrack(242, 242, 242);
const QColor LedgerScrollBarStyle::kArrowBox(216, 216, 216);
const QColor LedgerScrollBarStyle::kThumb(89, 89, 89);

LedgerScrollBarStyle::LedgerScrollBarStyle() : QProxyStyle() {}

int LedgerScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                      const QWidget* widget) const {
    if (metric == PM_ScrollBarSliderMin)
        return 16; // a thumb too short to grab is no thumb
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void LedgerScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // qstyleoption_cast returns null for an option that is not a slider option; such a call is
    // drawn by the base style.
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);

    const auto rectOf = [&](SubControl part) {
        return proxy()->subControlRect(CC_ScrollBar, bar, part, widget);
    };
    const auto pressed = [&](SubControl part) {
        // A part counts as pressed only while it is the active sub-control and the bar is sunken.
        return (bar->activeSubControls & part) && (bar->state & State_Sunken);
    };
    const bool vertical = bar->orientation == Qt::Vertical;

    // drawBox changes the pen and brush, so the caller's painter state is saved here and restored
    // at the end.
    painter->save();
    // The track is filled over the whole bar first, and the arrow boxes and thumb are painted on
    // top of it.
    drawBox(*painter, bar->rect, kTrack);
    const QRect back = rectOf(SC_ScrollBarSubLine), forward = rectOf(SC_ScrollBarAddLine);
    drawBox(*painter, back, pressed(SC_ScrollBarSubLine) ? kPressedBox : kArrowBox);
    drawArrow(*painter, back, vertical ? Qt::UpArrow : Qt::LeftArrow);
    drawBox(*painter, forward, pressed(SC_ScrollBarAddLine) ? kPressedBox : kArrowBox);
    drawArrow(*painter, forward, vertical ? Qt::DownArrow : Qt::RightArrow);
    // With no range to scroll (maximum not above minimum), no thumb is drawn and the bar shows
    // only its track.
    if (const QRect thumb = rectOf(SC_ScrollBarSlider); thumb.isValid() && bar->maximum > bar->minimum)
        drawBox(*painter, thumb, pressed(SC_ScrollBarSlider) ? kPressedThumb : kThumb);
    if (bar->state & State_HasFocus) {
        painter->setPen(QPen(bar->palette.color(QPalette::Highlight), 2));
        // The 2-pixel focus stroke is centred on a rectangle inset by 1, so it stays inside the
        // bar's bounds.
        painter->drawRect(QRectF(bar->rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}
