#pragma once
// The look of the ledger list's scroll bar in the window's own terms: a light
// track framed in black like the window's boxes, grey arrow boxes, and a dark
// thumb (the 変更 box's grey) that can be seen at a glance; a frame in the
// selection colour while the bar has the keyboard focus. Geometry, hit tests
// and behaviour stay the platform style's: only the painting is ours.

#include <QProxyStyle>

class LedgerScrollBarStyle : public QProxyStyle {
    Q_OBJECT

  public:
    LedgerScrollBarStyle();

    static const QColor kTrack;
    static const QColor kArrowBox;
    static const QColor kThumb;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
