#pragma once
// Amount columns of the grids and the ledger window's totals boxes: an amount
// is never cut to its column or box, and one that is not a plain number
// ("5000円", "１２３", "12.5") is shown in red, for the ledger counts it as
// something other than what it shows.

#include <QLabel>

#include <initializer_list>

class Canvas;
class QRectF;
class aList;

// The columns' texts are drawn whole, narrowed when wider than the column.
void KeepAmountsWhole(aList& list, std::initializer_list<int> columns);
// Non-empty cells of the columns that are not plain amounts are drawn in red.
void MarkOddAmounts(aList& list, std::initializer_list<int> columns);

// Draws an amount right-aligned in the box and centred in its height; one
// wider than the box is drawn whole, narrowed to the box's width, as the
// grid's amount cells are.
void PaintAmount(Canvas& g, const QRectF& box, const QString& text);

// A totals box's amount (当月合計, 累計): right-aligned as a label is, and
// never cut, however many digits it has.
class AmountLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;
    // True while the amount is wider than the box, so drawn narrowed.
    bool Narrowed() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
