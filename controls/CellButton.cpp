#include "CellButton.h"

#include "CanvasOutline.h"
#include "CenterPrint.h"
#include "FunctionM.h"

#include <QMouseEvent>
#include <QPainter>

using FunctionM::Trunc;

CellButton::CellButton(QWidget* parent) : QWidget(parent) {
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

// The picture is made once, at the size of the grid without its margins.
bool CellButton::EnsurePicture() {
    if (ColCount <= 0 || RowCount <= 0 || CellWidth <= 0 || CellHeight <= 0)
        return false;
    if (offscrn.isNull()) {
        offscrn = QImage(static_cast<int>(CellWidth * ColCount), static_cast<int>(CellHeight * RowCount),
                         QImage::Format_RGB32);
        offscrn.fill(Qt::white);
    }
    return !offscrn.isNull();
}

void CellButton::paintEvent(QPaintEvent*) {
    if (!EnsurePicture())
        return;
    // Until the first press every paint shows the tables as they are now.
    if (!stillMouseDown) {
        QPainter onPicture(&offscrn);
        QPainterCanvas g(onPicture, offscrn.width(), offscrn.height());
        MakeButton(g);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, offscrn);
}

// Brings the picture up to date with the latest accepted press. Done at the
// press itself rather than in the deferred paint, so that the release always
// reports the button just pressed.
void CellButton::ApplyPress() {
    QPainter onPicture(&offscrn);
    QPainterCanvas g(onPicture, offscrn.width(), offscrn.height());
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
    if (event->button() != Qt::LeftButton || !EnsurePicture())
        return event->ignore();
    const QPoint pos = event->position().toPoint();
    const qint64 c = ColumnAt(pos.x()), r = RowAt(pos.y());
    // Beyond the tables there is no button to press.
    if (c < 1 || c > 96 || r < 1 || r > 32)
        return event->ignore();
    if (ButtonName.at(static_cast<int>(c), static_cast<int>(r)) == BadName)
        return event->ignore();

    if (!stillMouseDown) {
        QPainter onPicture(&offscrn);
        QPainterCanvas g(onPicture, offscrn.width(), offscrn.height());
        MakeButton(g);
    }
    stillMouseDown = true;
    stillMouseDownX = c;
    stillMouseDownY = r;
    ApplyPress();
    m_pressAccepted = true;
    update();
    event->accept();
}

void CellButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressAccepted || event->button() != Qt::LeftButton)
        return event->ignore();
    m_pressAccepted = false;
    update();
    emit MouseClick(PushButtonCol, PushButtonRow);
}
