#include "RectangleShape.h"

#include <QMouseEvent>
#include <QPainter>

RectangleShape::RectangleShape(const QColor& border, const QColor& fill, QWidget* parent)
    : QWidget(parent), BorderColor(border), FillColor(fill) {}

void RectangleShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FillColor);
    p.setPen(QPen(BorderColor, 0));
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void RectangleShape::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
    event->ignore(); // the press is not claimed
}
