#include "CellButton.h"

#include "CanvasOutline.h"
#include "CellButtonAccessible.h"
#include "CenterPrint.h"
#include "ControlsAccessibility.h"
#include "FunctionM.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using FunctionM::Trunc;

CellButton::CellButton(QWidget* parent) : FocusDrawn(parent) {
    InstallControlsAccessibility();
    // Entry 10 is never set and stays black in all three tables.
    gButtonColor.fill(QColor(0, 0, 0));
    gButtonColorDark.fill(QColor(0, 0, 0));
    gButtonColorLight.fill(QColor(0, 0, 0));
    ChangeButtonColor();
    ChangeButtonColorDark();
    ChangeButtonColorLight();
    PushButtonCol = -1;
    PushButtonRow = -1;
    LeftMargin = 1;
    TopMargin = 1;
}

// ---- colours by index: account kinds share a hue, shadow and highlight ----

void CellButton::ChangeButtonColor() {
    gButtonColor[0] = QColor(100, 100, 100);
    gButtonColor[1] = QColor(192, 192, 255);
    gButtonColor[2] = QColor(255, 192, 192);
    gButtonColor[3] = QColor(192, 255, 192);
    gButtonColor[4] = QColor(192, 255, 255);
    gButtonColor[5] = QColor(255, 236, 192);
    gButtonColor[6] = QColor(255, 192, 255);
    gButtonColor[7] = QColor(192, 192, 192);
    gButtonColor[8] = QColor(236, 174, 236);
    gButtonColor[9] = QColor(212, 212, 212);
}

void CellButton::ChangeButtonColorDark() {
    gButtonColorDark[0] = QColor(100, 100, 100);
    gButtonColorDark[1] = QColor(152, 152, 239);
    gButtonColorDark[2] = QColor(239, 152, 152);
    gButtonColorDark[3] = QColor(152, 239, 152);
    gButtonColorDark[4] = QColor(152, 239, 239);
    gButtonColorDark[5] = QColor(192, 192, 152);
    gButtonColorDark[6] = QColor(239, 152, 239);
    gButtonColorDark[7] = QColor(160, 160, 160);
    gButtonColorDark[8] = QColor(192, 128, 192);
    gButtonColorDark[9] = QColor(174, 174, 174);
}

void CellButton::ChangeButtonColorLight() {
    gButtonColorLight[0] = QColor(100, 100, 100);
    gButtonColorLight[1] = QColor(224, 224, 255);
    gButtonColorLight[2] = QColor(255, 224, 224);
    gButtonColorLight[3] = QColor(224, 255, 224);
    gButtonColorLight[4] = QColor(224, 255, 255);
    gButtonColorLight[5] = QColor(255, 236, 224);
    gButtonColorLight[6] = QColor(255, 224, 255);
    gButtonColorLight[7] = QColor(208, 208, 208);
    gButtonColorLight[8] = QColor(236, 192, 236);
    gButtonColorLight[9] = QColor(236, 236, 236);
}

// ---- geometry ----

CellButton::Edges CellButton::ButtonEdges(qint64 col, qint64 row) const {
    return {LeftMargin + (col - 1) * CellWidth, TopMargin + (row - 1) * CellHeight,
            LeftMargin + col * CellWidth, TopMargin + row * CellHeight};
}

qint64 CellButton::ColumnAt(qint64 x) const {
    return Trunc(static_cast<double>(x) / static_cast<double>(CellWidth) + 1);
}

qint64 CellButton::RowAt(qint64 y) const {
    return Trunc(static_cast<double>(y) / static_cast<double>(CellHeight) + 1);
}

// A colour index outside the tables is drawn like index 0 (flat grey).
int CellButton::ColorIndex(qint64 col, qint64 row) const {
    const qint64 k = ButtonColor.at(static_cast<int>(col), static_cast<int>(row));
    return (k >= 0 && k <= 10) ? static_cast<int>(k) : 0;
}

// ---- drawing ----

// The label is centred on the button's face; the vertical centring ignores
// the top margin, and a pressed button's label sits one pixel right and down.
void CellButton::DrawLabel(Canvas& g, qint64 col, qint64 row, qint64 shift) {
    const Edges e = ButtonEdges(col, row);
    g.setFont(TextFont, static_cast<double>(TextSize), false);
    g.setColor(QColor(0, 0, 0));
    FunctionM::CenterPrint(g, ButtonName.at(static_cast<int>(col), static_cast<int>(row)), e.x1 + shift,
                           e.x0 + shift, row * CellHeight + shift, (row - 1) * CellHeight - 2 + shift);
}

void CellButton::RedrawUp(Canvas& g, qint64 col, qint64 row) {
    const Edges e = ButtonEdges(col, row);
    const int k = ColorIndex(col, row);
    g.fillRect(e.x0, e.y0, CellWidth, CellHeight, gButtonColor[k]);
    g.setColor(gButtonColorDark[k]);
    g.drawLine(e.x0, e.y1 - 1, e.x1 - 2, e.y1 - 1);
    g.drawLine(e.x1 - 1, e.y0 - 1, e.x1 - 1, e.y1 - 1);
    g.setColor(gButtonColorLight[k]);
    g.drawLine(e.x0, e.y0, e.x1 - 1, e.y0);
    g.drawLine(e.x0, e.y0, e.x0, e.y1 - 1);
    DrawLabel(g, col, row, 0);
    if (col >= 0 && row >= 0 && row <= 32)
        ButtonStatus(static_cast<int>(col), static_cast<int>(row)) = 0;
}

void CellButton::RedrawDown(Canvas& g, qint64 col, qint64 row) {
    const Edges e = ButtonEdges(col, row);
    const int k = ColorIndex(col, row);
    g.fillRect(e.x0, e.y0, CellWidth, CellHeight, gButtonColor[k]);
    g.setColor(gButtonColorDark[k]);
    g.drawLine(e.x0, e.y0, e.x0, e.y1 - 1);
    g.drawLine(e.x0, e.y0, e.x1 - 1, e.y0);
    DrawLabel(g, col, row, 1);
    if (col >= 0 && row >= 0 && row <= 32)
        ButtonStatus(static_cast<int>(col), static_cast<int>(row)) = 1;
    PushButtonCol = col;
    PushButtonRow = row;
}

void CellButton::MakeButton(Canvas& g) {
    g.setColor(QColor(0, 0, 0));
    DrawOutline(g, 0, 0, g.width() - 1, g.height() - 1);
    for (qint64 c = 1; c <= ColCount; ++c)
        for (qint64 r = 1; r <= RowCount; ++r) {
            if (ButtonStatus.at(static_cast<int>(c), static_cast<int>(r)) != 0)
                RedrawDown(g, c, r);
            else
                RedrawUp(g, c, r);
        }
}

// The picture is made once, at the size of the grid without its margins; it
// is made again only for another screen density or another shrink factor,
// and then redrawn whole from the tables.
bool CellButton::EnsurePicture() {
    if (ColCount <= 0 || RowCount <= 0 || CellWidth <= 0 || CellHeight <= 0)
        return false;
    if (offscrn.isNull() || !PictureFitsScreen(offscrn)) {
        offscrn = MakePicture(
            QSize(static_cast<int>(CellWidth * ColCount), static_cast<int>(CellHeight * RowCount)));
        offscrn.fill(Qt::white);
        if (stillMouseDown) {
            QPainter onPicture(&offscrn);
            BeginLayoutPainting(onPicture);
            QPainterCanvas g(onPicture, static_cast<double>(CellWidth * ColCount),
                             static_cast<double>(CellHeight * RowCount));
            MakeButton(g);
        }
    }
    return !offscrn.isNull();
}

void CellButton::paintEvent(QPaintEvent*) {
    if (!EnsurePicture())
        return;
    // Until the first press every paint shows the tables as they are now.
    if (!stillMouseDown) {
        QPainter onPicture(&offscrn);
        BeginLayoutPainting(onPicture);
        QPainterCanvas g(onPicture, static_cast<double>(CellWidth * ColCount),
                         static_cast<double>(CellHeight * RowCount));
        MakeButton(g);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, offscrn);
    if (hasFocus())
        DrawFocusMark(painter);
}

// Brings the picture up to date with the latest accepted press. Done at the
// press itself rather than in the deferred paint, so that the release always
// reports the button just pressed.
void CellButton::ApplyPress() {
    QPainter onPicture(&offscrn);
    BeginLayoutPainting(onPicture);
    QPainterCanvas g(onPicture, static_cast<double>(CellWidth * ColCount),
                     static_cast<double>(CellHeight * RowCount));
    const qint64 c = stillMouseDownX, r = stillMouseDownY;
    switch (ButtonType) {
    case 0:
        RedrawDown(g, c, r);
        break;
    case 1:
        if (PushButtonCol != -1 && PushButtonRow != -1)
            RedrawUp(g, PushButtonCol, PushButtonRow);
        RedrawDown(g, c, r);
        break;
    case 2:
        if (ButtonStatus.at(static_cast<int>(c), static_cast<int>(r)) == 1)
            RedrawUp(g, c, r);
        else
            RedrawDown(g, c, r);
        break;
    default:
        break;
    }
}

void CellButton::mousePressEvent(QMouseEvent* event) {
    m_pressAccepted = false;
    if (event->button() != Qt::LeftButton)
        return event->ignore();
    const QPoint pos = ToLayout(event->position()).toPoint();
    if (!PressButton(ColumnAt(pos.x()), RowAt(pos.y())))
        return event->ignore();
    m_pressAccepted = true;
    event->accept();
}

void CellButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressAccepted || event->button() != Qt::LeftButton)
        return event->ignore();
    m_pressAccepted = false;
    ReleaseButton();
}

// The press half of a click: refused beyond the tables and on BadName.
bool CellButton::PressButton(qint64 c, qint64 r) {
    if (!EnsurePicture())
        return false;
    // Beyond the tables there is no button to press.
    if (c < 1 || c > 96 || r < 1 || r > 32)
        return false;
    if (ButtonName.at(static_cast<int>(c), static_cast<int>(r)) == BadName)
        return false;

    if (!stillMouseDown) {
        QPainter onPicture(&offscrn);
        BeginLayoutPainting(onPicture);
        QPainterCanvas g(onPicture, static_cast<double>(CellWidth * ColCount),
                         static_cast<double>(CellHeight * RowCount));
        MakeButton(g);
    }
    stillMouseDown = true;
    stillMouseDownX = c;
    stillMouseDownY = r;
    ApplyPress();
    // The keyboard carries on from the button last pressed.
    if (c <= ColCount && r <= RowCount) {
        FocusCol = c;
        FocusRow = r;
    }
    update();
    return true;
}

void CellButton::ReleaseButton() {
    update();
    emit MouseClick(PushButtonCol, PushButtonRow);
}

bool CellButton::ClickButton(qint64 col, qint64 row) {
    if (!PressButton(col, row))
        return false;
    ReleaseButton();
    return true;
}

// ---- keyboard ----

bool CellButton::MoveFocusMark(qint64 dc, qint64 dr) {
    qint64 c = FocusCol, r = FocusRow;
    for (;;) {
        c += dc;
        r += dr;
        if (c < 1 || c > ColCount || r < 1 || r > RowCount)
            return false;
        if (ButtonName.at(static_cast<int>(c), static_cast<int>(r)) != BadName)
            break;
    }
    FocusCol = c;
    FocusRow = r;
    update();
    FocusMarkMoved();
    return true;
}

void CellButton::FocusMarkMoved() {
    if (!QAccessible::isActive() || !hasFocus())
        return;
    if (auto* grid = dynamic_cast<CellButtonAccessible*>(QAccessible::queryAccessibleInterface(this)))
        if (QAccessibleInterface* button = grid->buttonAt(FocusCol, FocusRow)) {
            QAccessibleEvent focus(button, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
}

void CellButton::focusInEvent(QFocusEvent* event) {
    FocusDrawn::focusInEvent(event);
    FocusMarkMoved();
}

void CellButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        MoveFocusMark(-1, 0);
        break;
    case Qt::Key_Right:
        MoveFocusMark(1, 0);
        break;
    case Qt::Key_Up:
        MoveFocusMark(0, -1);
        break;
    case Qt::Key_Down:
        MoveFocusMark(0, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->isAutoRepeat())
            break;
        // A button a click cannot press, the keyboard cannot either.
        if (!ClickButton(FocusCol, FocusRow))
            QApplication::beep();
        break;
    default:
        return QWidget::keyPressEvent(event); // not ours: the window may use it
    }
    event->accept();
}

// A frame in the selection colour inside the marked button's face: drawn on
// the screen only, never into the picture, so the buttons themselves look
// exactly as the tables say.
void CellButton::DrawFocusMark(QPainter& painter) {
    if (FocusCol < 1 || FocusCol > ColCount || FocusRow < 1 || FocusRow > RowCount)
        return;
    const Edges e = ButtonEdges(FocusCol, FocusRow);
    painter.save();
    BeginLayoutPainting(painter);
    QPen pen(palette().color(QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(e.x0 + 2, e.y0 + 2, CellWidth - 5, CellHeight - 5));
    painter.restore();
}

void CellButton::ResetPresses() {
    ButtonStatus.clear(0, ButtonStatus.rowBound(), 0, ButtonStatus.colBound());
    PushButtonCol = PushButtonRow = -1;
    stillMouseDown = false;
    m_pressAccepted = false;
    FocusCol = FocusRow = 1;
    update();
}
