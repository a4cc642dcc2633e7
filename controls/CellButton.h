#pragma once

#include "FocusDrawn.h"
// CellButton: a grid of labelled, coloured push buttons drawn by the control
// itself, addressed by a one-based column and row. The owner fills the cell
// tables (labels, colour indices, its own data); a press draws the button
// down and the release raises MouseClick with the button's column and row.
// From the keyboard the arrow keys move a focus mark over the buttons and
// Return or Space presses the marked one, exactly as a click would.

#include "ScalableControl.h"
#include "Table2D.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

class Canvas;
class QPainter;

class CellButton : public FocusDrawn<ScalableControl> {
    Q_OBJECT

  public:
    explicit CellButton(QWidget* parent = nullptr);

    // Properties, written directly by the owner before the first paint.
    qint64 ColCount = 0;
    qint64 RowCount = 0;
    qint64 CellWidth = 0;
    qint64 CellHeight = 0;
    qint64 LeftMargin = 1;
    qint64 TopMargin = 1;
    QString TextFont;
    qint64 TextSize = 12;          // pixels
    TextTable ButtonName{96, 32};  // [column, row]
    IntTable ButtonColor{96, 32};  // colour index 0 to 10
    TextTable ButtonData1{96, 32}; // the owner's; not read here
    TextTable ButtonData2{96, 32};
    IntTable ButtonStatus{96, 32}; // 0 up, 1 down
    qint64 ButtonType = 0;         // 0 stays down, 1 radio, 2 toggle
    qint64 PushButtonCol = -1;     // button most recently drawn down; -1 none
    qint64 PushButtonRow = -1;
    QString BadName;                          // a label that makes its button inert
    std::array<QColor, 11> gButtonColor;      // face
    std::array<QColor, 11> gButtonColorDark;  // shadow
    std::array<QColor, 11> gButtonColorLight; // highlight
    bool stillMouseDown = false;              // true from the first accepted press on
    qint64 stillMouseDownX = 0;
    qint64 stillMouseDownY = 0;
    QImage offscrn; // the whole grid; made at the first paint (at the screen's density)
    QString Ver110;

    void ChangeButtonColor();
    void ChangeButtonColorDark();
    void RedrawDown(Canvas& g, qint64 col, qint64 row);
    void RedrawUp(Canvas& g, qint64 col, qint64 row);
    void MakeButton(Canvas& g);
    void ChangeButtonColorLight();

    // Geometry of one button, shared by drawing and hit-testing.
    struct Edges {
        qint64 x0, y0, x1, y1;
    };
    Edges ButtonEdges(qint64 col, qint64 row) const;
    // The button a press at (x, y) addresses; margins are not subtracted.
    qint64 ColumnAt(qint64 x) const;
    qint64 RowAt(qint64 y) const;

    // The button the keyboard is on; marked while the grid has the focus.
    qint64 FocusCol = 1;
    qint64 FocusRow = 1;
    // Moves the focus mark by (dc, dr), over buttons labelled BadName, and
    // stops at the grid's edge; false when there is nowhere to go.
    bool MoveFocusMark(qint64 dc, qint64 dr);
    // A press and release on the button, as a click makes them; refused
    // (false, nothing changes) when its label is BadName.
    bool ClickButton(qint64 col, qint64 row);
    // Forgets every press: all buttons up, none reported, the whole grid
    // drawn again from the tables at the next paint (for a new chart).
    void ResetPresses();

  signals:
    void MouseClick(qint64 col, qint64 row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void PicturesStale() override { offscrn = QImage(); }

  private:
    bool EnsurePicture();
    // Tells assistive technology which button the keyboard is on.
    void FocusMarkMoved();
    bool PressButton(qint64 col, qint64 row);
    void ReleaseButton();
    void DrawFocusMark(QPainter& painter);
    void ApplyPress();
    int ColorIndex(qint64 col, qint64 row) const;
    void DrawLabel(Canvas& g, qint64 col, qint64 row, qint64 shift);

    bool m_pressAccepted = false; // a release follows only an accepted press
};
