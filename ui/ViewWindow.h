#pragma once
// What the month views' windows share with the ledger window's look: a
// white, fixed-size window, labels in the "System" font placed in pixels,
// outlined boxes and push buttons.

#include <QColor>
#include <QRect>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class RectangleShape;

class ViewWindow : public QWidget {
    Q_OBJECT

  public:
    ViewWindow(const QString& objectName, const QString& title, const QSize& size, QWidget* parent);

    // Centres the window over the anchor's window, inside the anchor's screen.
    void PlaceOver(const QWidget* anchor);

  protected:
    QLabel* AddLabel(const QString& name, const QString& text, const QRect& geometry, int fontSize,
                     Qt::Alignment alignment = Qt::AlignLeft, const QColor& color = Qt::black);
    RectangleShape* AddBox(const QString& name, const QRect& geometry, const QColor& fill);
    QPushButton* AddButton(const QString& name, const QString& text, const QRect& geometry);
    // The fiscal year's box ("2014年度"), named YearBox; a year typed digit by
    // digit is taken once, when it is done.
    QSpinBox* AddYearBox(const QRect& geometry, int fontSize, int fiscalYear);
};

// A secondary window is looked at and put away: Esc and Ctrl+W close it.
void AddClosingKeys(QWidget* window);
// Moves the window, frame and all, centred over the anchor's window and
// whole inside the free area of the anchor's screen. The one placement of
// every secondary window.
void PlaceWindowOver(QWidget* window, const QWidget* anchor);

// The red of a figure that does not agree.
inline QColor AlarmColor() {
    return QColor(204, 0, 0);
}
// Sets a label's text colour.
void SetLabelColor(QLabel* label, const QColor& color);
