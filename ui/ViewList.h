#pragma once
// The grid of the month views (試算表, 帳簿チェック, 振替伝票): the ledger
// window's aList with a row cursor, its own scroll bar, a double-click that
// names the row, and an optional 合計 row pinned under the rows, set apart by
// a grey band and a double rule, whose cells can be shown in red.

#include "aList.h"

#include <array>

class QScrollBar;

class ViewList : public aList {
    Q_OBJECT

  public:
    explicit ViewList(QWidget* parent = nullptr);

    // The pinned 合計 row: no band when HasFooter is false.
    bool HasFooter = false;
    std::array<QString, 33> FooterCell;
    std::array<bool, 33> FooterAlarm{}; // drawn in red

    // Takes the scroll bar as the grid's own: its value is the top row.
    void AttachScrollBar(QScrollBar* bar);
    // Paints once into an image so that the metrics (CharUnit, RowCount) are
    // known before the grid is first shown.
    void Measure();
    // Top of the 合計 band; the bottom edge of the body when there is none.
    qint64 FooterTop() const;
    // Body lines wholly in view (above the band).
    qint64 VisibleRows() const;
    qint64 LinesInView() const override { return VisibleRows(); }
    // The scroll range for Cell.usedRows() rows: the last one can come into view.
    void FitScrollBar();
    // Marks the row and scrolls it into view.
    void MarkRow(qint64 row);
    // PageUp and PageDown move the mark a page (from the first line in view
    // when nothing is marked) and scroll the page with it; Home and End mark
    // the first and last row. True when the key was one of them and the list
    // has rows.
    bool PageKey(int key);

    // A reader sees the pinned 合計 row as the last row.
    qint64 ShownRows() const override { return Cell.usedRows() + (HasFooter ? 1 : 0); }
    QString ShownText(qint64 row, qint64 column) const override;
    QRect ShownRowRect(qint64 row) const override;

  signals:
    // A double-click on a row of the body (never on the header or the band).
    void RowDoubleClicked(qint64 row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void PaintFooter(Canvas& g);
    bool InBody(qint64 y) const { return y > headerheight && y < FooterTop(); }
};

// The grid's configuration shared by the month views: columns from the
// specification strings, every column read-only, a row cursor, the ledger
// window's font.
void ConfigureViewList(ViewList& list, const QString& widths, const QString& headers, const QString& drawUps);
