/*
 * Keeps a control's layout scale and the pictures painted through it in step. SetLayoutScale marks
 * pictures stale and repaints only on a change, and MakePicture sizes pictures for
 * BeginLayoutPainting's scaled painter.
 */
#include "ScalableControl.h"

#include <QPainter>

#include <cmath>

void ScalableControl::SetLayoutScale(QSize design, double factor) {
    const bool changed = design != m_design || factor != m_factor;
    m_design = design;
    m_factor = factor > 0 ? factor : 1.0;
    if (changed) {
        PicturesStale();
        update();
    }
}

QImage ScalableControl::MakePicture(QSize layoutSize, QImage::Format format) const {
    const double dpr = devicePixelRatioF();
    const double density = dpr * m_factor;
    // A layout of 100×50 at ratio 2 and factor 0.5 gives 100×50 pixels that show at 50×25.
    QImage picture(static_cast<int>(std::ceil(layoutSize.width() * density)),
                   static_cast<int>(std::ceil(layoutSize.height() * density)), format);
    picture.setDevicePixelRatio(dpr);
    return picture;
}

void ScalableControl::BeginLayoutPainting(QPainter& painter) const {
    if (m_factor != 1.0)
        painter.scale(m_factor, m_factor);
}
