/*
 * Gives amount columns and totals boxes their drawing rules. Grid columns can be marked to draw
 * their text whole, and non-empty cells that are not plain amounts get a red cell colour.
 * PaintAmount right-aligns a fitting amount or hands a wider one to DrawWholeText at the box's
 * width. AmountLabel falls back to the same PaintAmount only when its text is wider than its
 * contents.
 */
#include "AmountCells.h"

#include "BooksParser.h"
#include "Canvas.h"
#include "aList.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>

#include <vector>

void KeepAmountsWhole(aList& list, std::initializer_list<int> columns) {
    // Column 0, and numbers at or past the end of WholeText, are skipped without notice.
    for (int j : columns)
        if (j >= 1 && j < static_cast<int>(list.WholeText.size()))
            list.WholeText[static_cast<size_t>(j)] = true;
}

void MarkOddAmounts(aList& list, std::initializer_list<int> columns) {
    // The callback is stored in the list it captures by reference, and it keeps its own copy of
    // the columns. It replaces any earlier CellColor.
    list.CellColor = [&list, amounts = std::vector<int>(columns)](qint64 row, qint64 column) {
        static const QColor red(204, 0, 0);
        for (int j : amounts) {
            if (j != column)
                continue;
            const QString& text = list.Cell.at(static_cast<int>(row), j);
            // An empty cell or a plain amount gets a default-constructed (invalid) QColor; only
            // other text in a listed column gets red.
            return !text.isEmpty() && !ledger::IsPlainAmount(text) ? red : QColor();
        }
        return QColor();
    };
}

void PaintAmount(Canvas& g, const QRectF& box, const QString& text) {
    // The text is centred by its height, then the ascent is added. For example, a box 20 high with
    // text 14 high and ascent 11 gives a baseline at top + 3 + 11.
    const double baseline = box.top() + (box.height() - g.textHeight()) / 2 + g.textAscent();
    const double wide = g.textWidth(text);
    if (wide <= box.width())
        g.drawText(box.right() - wide, baseline, text);
    else
        DrawWholeText(g, box.left(), baseline, text, box.width());
}

bool AmountLabel::Narrowed() const {
    return QFontMetricsF(font()).horizontalAdvance(text()) > contentsRect().width();
}

void AmountLabel::paintEvent(QPaintEvent* event) {
    // An amount that fits is drawn as any label's text is.
    if (!Narrowed())
        return QLabel::paintEvent(event);
    // Reached only when the text overflows, so it is drawn here with the label's font and text
    // colour.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    QPainterCanvas g(painter, width(), height());
    PaintAmount(g, QRectF(contentsRect()), text());
}
