/*
 * Extends the ledger's aList with a scroll bar it owns, a pinned footer row under the body, paging
 * keys and a row double-click signal. TopIndex (the first row in view) and ClickPosY (the marked
 * row) are shared by scrolling, paging, painting and hit tests. The attached bar holds the
 * authoritative top: MarkRow and PageKey set the bar's value and then read it back.
 * ConfigureViewList ends with Measure, so the metrics exist before the first show. FitScrollBar
 * does nothing until AttachScrollBar has run.
 */
#include "ViewList.h"

#include "Canvas.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
const QColor kBand(216, 216, 216); // the 当月合計 boxes' grey
const QColor kSeparator(64, 128, 64);
const QColor kAlarm(204, 0, 0);
} // namespace

ViewList::ViewList(QWidget* parent) : aList(parent) {
    // The wheel only moves the bar; the bar's valueChanged handler then updates TopIndex, and the
    // bar clamps the result to its range.
    connect(this, &aList::MouseWheel, this, [this](int lines) {
        if (ScrollBar)
            ScrollBar->setValue(ScrollBar->value() + lines);
    });
}

void ConfigureViewList(ViewList& list, const QString& widths, const QString& headers,
                       const QString& drawUps) {
    // The list takes the keys itself: ↑ and ↓ move the marked row, Return chooses it.
    list.setFocusPolicy(Qt::StrongFocus);
    list.TextFont = QStringLiteral("アニト-Ｌ等幅");
    list.TextSize = 18;
    // One more column than commas: "40,80,60" gives 3, and an empty string gives 1.
    const qsizetype columns = widths.count(QLatin1Char(',')) + 1;
    list.ColumnCount = columns;
    list.ColumnWidths(widths);
    list.ColumnHeaders(headers);
    QStringList masks;
    // One "@" mask for each column, so three columns give "@,@,@".
    for (qsizetype i = 0; i < columns; ++i)
        masks << QStringLiteral("@");
    list.ColumnMasks(masks.join(QLatin1Char(',')));
    list.DrawUp(drawUps);
    // PageKey acts only in EditMode 1.
    list.EditMode = 1;
    list.ClickPosY = 0;
    // Runs last so that the font and columns set above are measured.
    list.Measure();
}

void ViewList::AttachScrollBar(QScrollBar* bar) {
    ScrollBar = bar;
    // Rows count from 1, so the lowest top row is 1.
    bar->setMinimum(1);
    bar->setSingleStep(1);
    bar->setValue(1);
    // The one path by which the bar moves TopIndex.
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        TopIndex = value;
        update();
    });
}

void ViewList::Measure() {
    // Clamped to at least 1×1 because a zero-size QImage is null and cannot be painted on.
    QImage image(std::max(LayoutWidth(), 1), std::max(LayoutHeight(), 1), QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterCanvas g(painter, image.width(), image.height());
    Paint(g);
}

qint64 ViewList::FooterTop() const {
    // Height 400 with pitch 24 gives a bottom of 398, and with a footer 398 − 24 − 3 = 371.
    const qint64 bottom = static_cast<qint64>(std::trunc(LayoutHeight() - 2.0));
    return HasFooter ? bottom - LinePitch() - 3 : bottom;
}

qint64 ViewList::VisibleRows() const {
    const qint64 pitch = LinePitch();
    // (371 − header 35) / 24 gives 14 rows; a zero pitch or a tiny body still yields 1.
    return pitch > 0 ? std::max<qint64>((FooterTop() - headerheight) / pitch, 1) : 1;
}

void ViewList::FitScrollBar() {
    if (!ScrollBar)
        return;
    ScrollBar->setPageStep(static_cast<int>(VisibleRows()));
    // With 30 rows and 14 in view the maximum is 17, so rows 17–30 fill the last page; with fewer
    // rows than fit, the maximum is 1.
    ScrollBar->setMaximum(static_cast<int>(std::max<qint64>(Cell.usedRows() - VisibleRows() + 1, 1)));
}

void ViewList::MarkRow(qint64 row) {
    ClickPosY = row;
    MarkFrom = 0;
    // Scrolls only when the row is off screen, then centres it: row 40 with 14 in view gives top
    // 33.
    if (row < TopIndex || row >= TopIndex + VisibleRows()) {
        TopIndex = std::max<qint64>(row - VisibleRows() / 2, 1);
        if (ScrollBar) {
            ScrollBar->setValue(static_cast<int>(TopIndex));
            // The bar may clamp the value, for example to its maximum near the end.
            TopIndex = ScrollBar->value(); // within the range
        }
    }
    update();
}

QString ViewList::ShownText(qint64 row, qint64 column) const {
    // The footer is row usedRows()+1; columns 1–32 index FooterCell, whose slot 0 is unused.
    if (HasFooter && row == Cell.usedRows() + 1)
        return column >= 1 && column <= 32 ? FooterCell[static_cast<size_t>(column)].trimmed() : QString();
    return aList::ShownText(row, column);
}

QRect ViewList::ShownRowRect(qint64 row) const {
    // Below the double rule, one line high.
    if (HasFooter && row == Cell.usedRows() + 1)
        return QRect(0, static_cast<int>(FooterTop() + 3), LayoutWidth(), static_cast<int>(LinePitch()));
    return aList::ShownRowRect(row);
}

bool ViewList::PageKey(int key) {
    const qint64 last = Cell.usedRows();
    // False lets keyPressEvent hand the key to aList.
    if (EditMode != 1 || last < 1)
        return false;
    const qint64 page = std::max<qint64>(VisibleRows() - 1, 1); // a line of the old page stays in view
    // Pages from the marked row if it is valid, otherwise from the top row.
    const qint64 from =
        ClickPosY >= 1 && ClickPosY <= last ? ClickPosY : std::clamp<qint64>(TopIndex, 1, last);
    qint64 row = 0, top = TopIndex;
    switch (key) {
    case Qt::Key_PageUp:
        row = from - page;
        top -= page;
        break;
    case Qt::Key_PageDown:
        row = from + page;
        top += page;
        break;
    case Qt::Key_Home:
        row = 1;
        top = 1;
        break;
    case Qt::Key_End:
        row = last;
        top = last;
        break;
    default:
        return false;
    }
    row = std::clamp<qint64>(row, 1, last);
    // The mark keeps its line on the screen where the page allows; it is always in view.
    top = std::clamp<qint64>(top, row - VisibleRows() + 1, row);
    if (ScrollBar) {
        ScrollBar->setValue(static_cast<int>(std::max<qint64>(top, 1)));
        top = ScrollBar->value(); // within the bar's range
    }
    // Keeps the top at 1 or more when there is no bar.
    TopIndex = std::max<qint64>(top, 1);
    ClickPosY = row;
    MoveCell(ClickPosY, ClickPosX); // as a click on the row
    return true;
}

void ViewList::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored so keypad paging keys count; any other modifier goes to aList.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && PageKey(event->key()))
        return event->accept();
    aList::keyPressEvent(event);
}

void ViewList::paintEvent(QPaintEvent*) {
    // In layout pixels: a window shrunk to a small screen paints through its factor.
    QPainter painter(this);
    BeginLayoutPainting(painter);
    QPainterCanvas g(painter, LayoutWidth(), LayoutHeight());
    // The footer is painted after the body so it covers any body line under the band.
    Paint(g);
    if (HasFooter)
        PaintFooter(g);
}

void ViewList::PaintFooter(Canvas& g) {
    const qint64 top = FooterTop();
    const qint64 W = static_cast<qint64>(std::trunc(g.width() - 2));
    const qint64 H = static_cast<qint64>(std::trunc(g.height() - 2));
    // W and H sit two pixels inside the canvas; the band runs from the footer top to H inclusive.
    g.fillRect(1, top, W, H - top + 1, kBand);
    g.setColor(QColor(0, 0, 0));
    g.drawLine(1, top, W, top);
    g.drawLine(1, top + 2, W, top + 2);
    g.setColor(kSeparator);
    for (qint64 j = 1; j <= ColumnCount; ++j) {
        // The left edge of column j+1 is the right edge of column j.
        const qint64 x = ColumnLeft(j + 1);
        g.drawLine(x, top + 3, x, H);
    }
    const qint64 baseline = top + 3 + LinePitch() - 4;
    // The j ≤ 32 limit keeps the index inside the 33-slot arrays.
    for (qint64 j = 1; j <= ColumnCount && j <= 32; ++j) {
        g.setColor(FooterAlarm[static_cast<size_t>(j)] ? kAlarm : QColor(0, 0, 0));
        DrawCellText(g, j, baseline, FooterCell[static_cast<size_t>(j)]);
    }
}

void ViewList::mousePressEvent(QMouseEvent* event) {
    // The band is not a row.
    if (event->button() == Qt::LeftButton && !InBody(ToLayout(event->position()).toPoint().y()))
        return;
    aList::mousePressEvent(event);
}

void ViewList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = ToLayout(event->position()).toPoint();
    const qint64 y = at.y();
    if (event->button() != Qt::LeftButton || !InBody(y))
        return;
    const qint64 row = RowAt(y);
    // Marks the row before emitting, so receivers see it marked.
    ClickCell(at.x(), y); // the double-clicked row stays marked
    // Emits only for real rows, not for empty lines below the last row.
    if (row >= 1 && row <= Cell.usedRows())
        emit RowDoubleClicked(row);
}
