#pragma once

#include "FocusDrawn.h"
// A plain rectangle of the window layouts: a 1-pixel border and a fill.

#include <QColor>
#include <QWidget>

class RectangleShape : public FocusDrawn<QWidget> {
    Q_OBJECT

  public:
    RectangleShape(const QColor& border, const QColor& fill, QWidget* parent = nullptr);

    QColor BorderColor;
    QColor FillColor;

    // A press from assistive technology on a rectangle that serves as a
    // button: what Space does.
    void Press() { emit KeyActivated(); }
    // A button when it takes the keyboard focus; otherwise a frame, which a
    // reader names by the texts it frames unless given a name of its own.
    bool IsButton() const { return focusPolicy() != Qt::NoFocus; }
    QString FramedText() const;

  signals:
    // A press on the rectangle (window coordinates are the owner's business).
    void MouseDown(int x, int y);
    // Space, Return or Enter while the rectangle has the keyboard focus (only
    // a rectangle that serves as a button is given a focus policy).
    void KeyActivated();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
