/*
 * Paints a filled rectangle with a 1-pixel border, and adds a 2-pixel frame in the palette's
 * highlight colour while it has the keyboard focus. A mouse press is passed on as MouseDown with
 * the widget-local point and is left unclaimed. Space, Return and Enter become KeyActivated. The
 * first constructor installs an accessibility factory, so screen readers see a focusable rectangle
 * as a button with a press action and any other rectangle as a grouping. An unnamed grouping is
 * named by the sibling labels that it frames.
 */
#include "RectangleShape.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The role is chosen once, when the interface is made, from the focus policy at that moment.
class RectangleShapeAccessible : public QAccessibleWidget {
  public:
    explicit RectangleShapeAccessible(RectangleShape* shape)
        : QAccessibleWidget(shape, shape->IsButton() ? QAccessible::Button : QAccessible::Grouping) {}

    RectangleShape* shape() const { return static_cast<RectangleShape*>(widget()); }
    // An accessible name set on the widget always wins; the framed labels are only the fallback.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && shape()->accessibleName().isEmpty())
            return shape()->FramedText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first in the list, before the base widget's own actions.
        if (shape()->IsButton())
            names.prepend(pressAction());
        return names;
    }
    // A press on a rectangle that is not a button goes to the base class like any other action.
    void doAction(const QString& action) override {
        if (action == pressAction() && shape()->IsButton())
            shape()->Press();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Returning nullptr for any other object leaves it to Qt's other factories.
QAccessibleInterface* rectangleFactory(const QString&, QObject* object) {
    if (auto* shape = qobject_cast<RectangleShape*>(object))
        return new RectangleShapeAccessible(shape);
    return nullptr;
}

} // namespace

RectangleShape::RectangleShape(const QColor& border, const QColor& fill, QWidget* parent)
    : FocusDrawn(parent), BorderColor(border), FillColor(fill) {
    // A function-local static runs its initialiser once, so the factory is installed a single time
    // however many rectangles are built.
    static const bool installed = [] {
        QAccessible::installFactory(rectangleFactory);
        return true;
    }();
    (void)installed;
}

// Only the parent's direct QLabel children count, and only those whose centre lies inside this
// rectangle. Both geometries are in the parent's coordinates. For example, a rectangle at (10,10)
// sized 100×50 takes a label centred at (40,30). Empty label texts are skipped.
QString RectangleShape::FramedText() const {
    QStringList texts;
    if (const QWidget* owner = parentWidget())
        for (const QLabel* label : owner->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (geometry().contains(label->geometry().center()) && !label->text().isEmpty())
                texts << label->text();
    return texts.join(QLatin1Char(' '));
}

void RectangleShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FillColor);
    // A pen of width 0 draws one pixel. Drawing to width−1 and height−1 keeps the right and bottom
    // edges inside the widget.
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
    // Ignoring the event lets the parent widget also handle the press.
    event->ignore(); // the press is not claimed
}

void RectangleShape::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key fires once. The repeats are still accepted, so they never reach the parent.
        if (!event->isAutoRepeat())
            emit KeyActivated();
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
