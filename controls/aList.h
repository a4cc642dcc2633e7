#pragma once
// aList: a grid of text cells under a header band, drawn by the control itself.
// Columns are measured in character units (half the font's text height); the
// host lends the grid a vertical scroll bar and a text field that serves as
// the in-place cell editor. Rows and columns count from 1; index 0 is unused.

#include "ScalableControl.h"
#include "Table2D.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class Canvas;
class QKeyEvent;
class QLineEdit;
class QScrollBar;

class aList : public ScalableControl {
    Q_OBJECT

  public:
    explicit aList(QWidget* parent = nullptr);

    // Properties, written directly by the host.
    qint64 ColumnCount = 0;               // columns drawn, 0 to 32
    std::array<qint64, 33> ColumnWidth{}; // character units: declared width + 1
    qint64 TopIndex = 1;                  // cell row shown on the first visible line
    TextTable Cell{2000, 32};             // [row, column]
    std::array<QString, 33> Header;       // caption per column
    qint64 CurrentRow = 0;                // kept for the host; the grid does not use it
    qint64 ClickPosX = 0;                 // cursor column
    qint64 ClickPosY = 0;                 // cursor row (cell row); 0 = nothing marked
    QLineEdit* TextField = nullptr;       // the host's cell editor
    std::array<QString, 33> Mask;         // "@" read-only, "0" commit on Return
    QScrollBar* ScrollBar = nullptr;      // the host's vertical scroll bar
    qint64 EditMode = 0;                  // 0 cell cursor + editor, 1 row cursor
    std::array<QString, 33> ColumnDrawUp; // "l", "r0", "r1", "r2"
    qint64 RowCount = 0;                  // last visible line index; set by each paint
    QString Ver115;
    QString TextFont = QStringLiteral("アニト-Ｌ等幅");
    qint64 TextSize = 14;     // pixels
    qint64 headerheight = 18; // set by each paint
    qint64 textheight = 0;    // set by each paint

    // Where configuration errors go: beep and a modal message box unless replaced.
    std::function<void(const QString&)> reportError;
    // A cell row's own background in place of the stripe (totals rows set
    // apart from the lines); an invalid colour keeps the stripe. Unset: stripes only.
    std::function<QColor(qint64 row)> RowBackground;
    // Columns whose texts are never cut (amounts): a text wider than the
    // column's declared width is drawn narrowed to it, so it neither loses
    // characters nor runs into the next column.
    std::array<bool, 33> WholeText{};
    // A cell's own text colour in place of black (an amount that is not a
    // plain number, in red); an invalid colour keeps black. Unset: all black.
    std::function<QColor(qint64 row, qint64 column)> CellColor;

    // Column specification strings: comma-separated entries for columns 1, 2, ….
    void ColumnWidths(const QString& spec);
    void aListRefresh();
    void ColumnHeaders(const QString& spec);
    // Draws the body lines; the context's font must already be the grid's.
    void Redraw(Canvas& g);
    // One cell's text at its place in column j on the baseline, narrowed when
    // the column keeps its texts whole and the text is wider than the column.
    void DrawCellText(Canvas& g, qint64 j, qint64 baseline, const QString& text);
    // A press at control coordinates: moves the cursor there.
    void ClickCell(qint64 x, qint64 y);
    // Shows the cursor: the editor over the cell (mode 0) or the marked row (mode 1).
    void MoveCell(qint64 row, qint64 column);
    void ColumnMasks(const QString& spec);
    // One key typed into the editor; true when the key is to be swallowed.
    bool KeyPress(const QString& key);
    // Fixes the lent scroll bar's range: minimum 1, maximum less one page.
    void GetReady();
    void DrawUp(const QString& spec);
    void MoveRight();
    void MoveLeft();
    void MoveUp();
    void MoveDown();
    double ChangeSequence(const QString& text) const;
    QString SpaceSup(const QString& text, qint64 width) const;
    QString RemoveString(const QString& text, const QString& separator) const;
    void SubPaint();

    // The whole control: frame, header band and body.
    void Paint(Canvas& g);

    // Geometry from the metrics of the last paint; painting, presses and
    // cursor moves all go through these.
    qint64 CharUnit() const { return textheight / 2; }
    qint64 LinePitch() const { return textheight + 4; }
    qint64 ColumnLeft(qint64 j) const;   // x(j); ColumnLeft(ColumnCount + 1) is the right edge
    qint64 ColumnPixels(qint64 j) const; // width of column j
    qint64 LineTop(qint64 i) const { return LinePitch() * i + headerheight; }
    qint64 RowAt(qint64 y) const;    // cell row under y
    qint64 ColumnAt(qint64 x) const; // column under x; 0 right of the last column

    // The key text KeyPress expects for a key event: Enter 3, Return 13,
    // arrows 28 to 31, otherwise the typed text (empty for a bare modifier).
    static QString KeyText(const QKeyEvent& event);

    // A list of rows (EditMode 1) from the keyboard: ↑ and ↓ move the marked
    // row within the used rows and scroll it into view (with nothing marked,
    // either marks the first line in view); Return and Enter choose the
    // marked row (RowChosen), as a double-click does. True when the key was
    // the list's; an empty list leaves every key to its host.
    // With extend (Shift), ↑ and ↓ grow or shrink a marked range instead.
    bool RowKey(int key, bool extend = false);
    // The widget that stands for the list in the window's Tab round (the
    // host's scroll bar, when the list itself takes no focus): its ↑, ↓,
    // Return and Enter go to RowKey, and a press on the list gives it the focus.
    void TakeRowKeysFrom(QWidget* standIn);
    // Body lines wholly in view.
    virtual qint64 LinesInView() const;
    // Hosts that want in-place editing install the grid as the editor's event
    // filter; it passes each key to KeyPress and swallows it when told to.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- what assistive technology and the clipboard read ----

    // Rows a reader of the list sees: the used rows (a subclass adds a
    // pinned totals row). The cells' texts as painted, without the padding
    // that right-aligns an amount; headings without their spacing.
    virtual qint64 ShownRows() const { return Cell.usedRows(); }
    virtual QString ShownText(qint64 row, qint64 column) const;
    QString HeadingText(qint64 column) const;
    // Where shown row `row` lies in the control's layout pixels, the full
    // width; empty when it is out of view.
    virtual QRect ShownRowRect(qint64 row) const;
    // The host has written new rows: the readers' view of the cells is made
    // anew and assistive technology is told. Also forgets a marked range.
    void RowsChanged();
    // Counts RowsChanged, so that a reader can tell its cells are stale.
    quint64 RowsVersion() const { return m_rowsVersion; }

    // The other end of a marked range of rows (Shift+↑/↓, Shift+click,
    // すべて選択); 0 when the marked row stands alone.
    qint64 MarkFrom = 0;
    // True when the row is marked (alone or within the marked range).
    bool IsRowMarked(qint64 row) const;
    // First and last marked row; {0, 0} when none.
    std::pair<qint64, qint64> MarkedRows() const;
    // すべて選択: every used row marked. False when the list is empty.
    bool MarkAllRows();
    // コピー: the marked rows as tab-separated lines under the heading row,
    // amounts as plain numbers; empty when nothing is marked.
    QString MarkedRowsText() const;
    // Puts MarkedRowsText on the clipboard; false (and the clipboard left
    // alone) when nothing is marked.
    bool CopyMarkedRows() const;

  signals:
    void CellChange(qint64 row, qint64 column);
    // Wheel movement in whole lines, positive towards later rows; the grid
    // does not scroll itself, the host moves its scroll bar.
    void MouseWheel(int deltaY);
    // Return or Enter on the marked row.
    void RowChosen(qint64 row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class SpecKind { Widths, Headers, Masks, DrawUps };
    void ParseSpecification(const QString& spec, SpecKind kind);
    void StoreEntry(SpecKind kind, qint64 column, const QString& entry);
    double MeasureFont(const Canvas& g);
    void HideEditor();
    void SetEditorText(const QString& text);
    qint64 WidthOf(qint64 j) const;

    // Tells assistive technology which cell the mark is now on.
    void MarkMoved();
    bool ListKey(QKeyEvent& event);

    int m_wheelAngle = 0; // eighths of a degree not yet turned into lines
    QWidget* m_standIn = nullptr;
    quint64 m_rowsVersion = 0;
};
