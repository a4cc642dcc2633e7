#include "RectangleShape.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

RectangleShape::RectangleShape(const QColor& border, const QColor& fill, QWidget* parent)
    : FocusDrawn(parent), BorderColor(border), FillColor(fill) {}

void RectangleShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FillColor);
    p.setPen(QPen(BorderColor, 0));
    p.drawRect(0, 0, width() - 1, height() - 1);
    // The keyboard's mark: a frame in the selection colour inside the border.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(QRectF(2, 2, width() - 4, height() - 4));
    }
}

void RectangleShape::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
    event->ignore(); // the press is not claimed
}

void RectangleShape::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            emit KeyActivated();
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
