#pragma once
// A control laid out and drawn in the layout's own pixels. When the window is
// larger than the screen, its owner shrinks the control and tells it the
// size it was drawn for and the factor: the control keeps every computation
// (columns, buttons, panels, hit tests) in layout pixels and paints through
// the factor, so that text and lines are drawn at the shrunk size and stay
// sharp. Unshrunk (the default) nothing changes.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QWidget>

class QPainter;

class ScalableControl : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

    // The control is shown at `factor` times its layout size `design`.
    // Kept pictures are made again at the new density.
    void SetLayoutScale(QSize design, double factor);
    double LayoutFactor() const { return m_factor; }
    // The size the control's layout was drawn for (its own size when unshrunk).
    QSize LayoutSize() const { return m_design.isEmpty() ? size() : m_design; }
    int LayoutWidth() const { return LayoutSize().width(); }
    int LayoutHeight() const { return LayoutSize().height(); }
    // A point of the widget in layout pixels, for presses and releases.
    QPointF ToLayout(QPointF widgetPoint) const { return widgetPoint / m_factor; }

    // A picture of `layoutSize` at the screen's density: painted through
    // BeginPicturePainting and drawn at (0, 0) unscaled, it is copied to the
    // screen pixel for pixel. At factor 1 on an ordinary screen it is a plain
    // picture of that size.
    QImage MakePicture(QSize layoutSize, QImage::Format format = QImage::Format_RGB32) const;
    // Sets a painter on a picture from MakePicture (or on the control) to
    // draw in layout pixels.
    void BeginLayoutPainting(QPainter& painter) const;

    // False when the picture was made for another screen density (the
    // window moved to another screen): it is to be made again.
    bool PictureFitsScreen(const QImage& picture) const {
        return picture.devicePixelRatio() == devicePixelRatioF();
    }

  protected:
    // The factor changed: kept pictures are stale.
    virtual void PicturesStale() {}

  private:
    QSize m_design;
    double m_factor = 1.0;
};
