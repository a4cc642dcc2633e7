/*
 * A fixed-size white top-level window that the month views build on, with helpers that create
 * labels, outlined boxes, buttons and a fiscal-year spin box at pixel geometry in the "System"
 * font. AddClosingKeys gives any window Esc and Ctrl+W closing; the constructor applies it to
 * every ViewWindow. PlaceWindowOver measures the frame through ScreenFit and centres the framed
 * window over the anchor's top-level window.
 */
#include "ViewWindow.h"

#include "Canvas.h"
#include "Month.h"
#include "RectangleShape.h"
#include "ScreenFit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>

#include <algorithm>

ViewWindow::ViewWindow(const QString& objectName, const QString& title, const QSize& size, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size); // the layout is drawn in pixels
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    AddClosingKeys(this);
}

namespace {

// Esc that no part of the window took closes it. An open drop-down (a
// combo's list, a date's calendar) takes its own Esc and closes alone: a
// shortcut of the window would come first and close the window.
class EscapeCloses : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sees only key presses delivered to the window itself, that is, ones no child accepted.
        // Returning true stops the Esc from going further.
        if (event->type() == QEvent::KeyPress && watched == parent()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keypad Esc counts; Esc with Shift, Ctrl or Alt does not close.
            if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                static_cast<QWidget*>(parent())->close();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void AddClosingKeys(QWidget* window) {
    // Parented to the window, so parent() is the watched window and the filter is deleted with it.
    window->installEventFilter(new EscapeCloses(window));
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
}

void ViewWindow::PlaceOver(const QWidget* anchor) {
    PlaceWindowOver(this, anchor);
}

void PlaceWindowOver(QWidget* window, const QWidget* anchor) {
    if (!anchor)
        return;
    const QWidget* over = anchor->window();
    // Framed as the ledger window is, until the window manager says otherwise.
    const QMargins margins = ScreenFit::FrameMarginsOf(window, over);
    const QRect anchorFrame = ScreenFit::FrameGeometryOf(over);
    // The client size grown by the frame margins gives the outer size to place.
    const QSize frame = window->size().grownBy(margins);
    const QScreen* screen = over->screen();
    // Without a screen it only matches centres. The anchor centre (500,400) and a 300×200 frame
    // give top-left (351,301), with no keeping on screen.
    const QRect placed =
        screen ? ScreenFit::CentredOver(frame, anchorFrame, screen->availableGeometry())
               : QRect(QPoint(), frame).translated(anchorFrame.center() - QRect(QPoint(), frame).center());
    // Margins are passed so the frame's top-left can be turned into the widget's own position.
    ScreenFit::MoveFrameTo(window, placed.topLeft(), margins);
}

void SetLabelColor(QLabel* label, const QColor& color) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

QLabel* ViewWindow::AddLabel(const QString& name, const QString& text, const QRect& geometry, int fontSize,
                             Qt::Alignment alignment, const QColor& color) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(ResolveFont(QStringLiteral("System"), fontSize, false));
    // Vertical centring is always added to the requested horizontal alignment.
    label->setAlignment(alignment | Qt::AlignVCenter);
    SetLabelColor(label, color);
    return label;
}

RectangleShape* ViewWindow::AddBox(const QString& name, const QRect& geometry, const QColor& fill) {
    auto* box = new RectangleShape(Qt::black, fill, this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

QPushButton* ViewWindow::AddButton(const QString& name, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(ResolveFont(QStringLiteral("System"), 18, false));
    button->setAutoDefault(true); // Return presses the button that has the keyboard, as Space does
    return button;
}

QSpinBox* ViewWindow::AddYearBox(const QRect& geometry, int fontSize, int fiscalYear) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QStringLiteral("YearBox"));
    box->setGeometry(geometry);
    box->setFont(ResolveFont(QStringLiteral("System"), fontSize, false));
    box->setRange(ledger::Month::kFirstFiscalYear, ledger::Month::kLastFiscalYear);
    box->setSuffix(QStringLiteral("年度"));
    // The arrows and wheel still report each step at once.
    box->setKeyboardTracking(false);
    box->setValue(fiscalYear);
    return box;
}
