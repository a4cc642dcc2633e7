#include "aList.h"

#include "CanvasOutline.h"
#include "FunctionM.h"

#include "ControlsAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

using FunctionM::Trunc;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(184, 184, 184);
// kSeparator draws each column's right edge in both the header and the body; kStripe alternates
// with white from one visible line to the next.
const QColor kSeparator(64, 128, 64);
const QColor kStripe(192, 255, 192);
const QColor kMarked(0, 0, 64);

// Columns are numbered from 1 to kMaxColumns; the 33-entry tables are indexed by that number.
const int kMaxColumns = 32;
// MoveDown never takes the cursor past this row.
const qint64 kLastCursorRow = 300;
// A hidden editor keeps its x and sits at this y; KeyPress compares the editor's y with it to tell
// that the editor must be placed again.
const int kOutOfSight = -100;

// Out-of-range indices get one shared empty string, so the returned reference stays valid after
// the call.
const QString& EntryOf(const std::array<QString, 33>& table, qint64 j) {
    static const QString empty;
    return (j >= 0 && j <= kMaxColumns) ? table[static_cast<size_t>(j)] : empty;
}

} // namespace

aList::aList(QWidget* parent) : ScalableControl(parent) {
    InstallControlsAccessibility();
    // The default error report beeps and shows a modal box over the window; ParseSpecification
    // reports through reportError, which may be replaced.
    reportError = [this](const QString& message) {
        QApplication::beep();
        QMessageBox box(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok, window());
        box.exec();
    };
}

// ---- geometry ----

qint64 aList::WidthOf(qint64 j) const {
    // Widths are in character units and include the one-unit gap added by StoreEntry; outside
    // 0..32 a column has no width.
    return (j >= 0 && j <= kMaxColumns) ? ColumnWidth[static_cast<size_t>(j)] : 0;
}

qint64 aList::ColumnPixels(qint64 j) const {
    return CharUnit() * WidthOf(j);
}

// Sums the widths of columns 1 to j-1: with widths 5 and 8 and a CharUnit of 7, ColumnLeft(1) is 0
// and ColumnLeft(3) is 7 × 13 = 91. ColumnLeft(j + 1) is therefore column j's right edge.
qint64 aList::ColumnLeft(qint64 j) const {
    qint64 units = 0;
    for (qint64 k = 1; k < j; ++k)
        units += WidthOf(k);
    return CharUnit() * units;
}

qint64 aList::RowAt(qint64 y) const {
    // Lines below the header plus the first row in view: with a header 18 high, a pitch of 20 and
    // TopIndex 5, y = 60 gives 42 / 20 + 5 = 7.1 before Trunc.
    return Trunc(static_cast<double>(y - headerheight) / static_cast<double>(LinePitch()) +
                 static_cast<double>(TopIndex));
}

// Returns the first column whose right edge lies beyond x; a point right of the last column gives
// 0, which ClickCell treats as no column hit.
qint64 aList::ColumnAt(qint64 x) const {
    for (qint64 j = 1; j <= ColumnCount; ++j)
        if (x < ColumnLeft(j + 1))
            return j;
    return 0;
}

// Text height of the context's font; every paint keeps the derived sizes.
double aList::MeasureFont(const Canvas& g) {
    const double th = g.textHeight();
    // textheight and headerheight follow the last measured font; headerheight, the text height
    // plus 4, is where the body starts for RowAt and the painting.
    textheight = Trunc(th);
    headerheight = Trunc(th + 4);
    return th;
}

// ---- specification strings ----

void aList::ColumnWidths(const QString& spec) {
    ParseSpecification(spec, SpecKind::Widths);
}
void aList::ColumnHeaders(const QString& spec) {
    ParseSpecification(spec, SpecKind::Headers);
}
void aList::ColumnMasks(const QString& spec) {
    ParseSpecification(spec, SpecKind::Masks);
}
void aList::DrawUp(const QString& spec) {
    ParseSpecification(spec, SpecKind::DrawUps);
}

// The column must lie in 1..32; ParseSpecification stops before it would pass 32, and StoreEntry
// itself checks nothing.
void aList::StoreEntry(SpecKind kind, qint64 column, const QString& entry) {
    const auto j = static_cast<size_t>(column);
    switch (kind) {
    case SpecKind::Widths:
        // The extra unit is the gap between a column's text and the next one.
        ColumnWidth[j] = Trunc(std::min(FunctionM::TextToNumber(entry), 1e9)) + 1;
        break;
    case SpecKind::Headers:
        Header[j] = entry;
        break;
    case SpecKind::Masks:
        Mask[j] = entry;
        break;
    case SpecKind::DrawUps:
        ColumnDrawUp[j] = entry;
        break;
    }
}

// Splits spec at commas into columns 1, 2, … in order, storing each entry as it ends; columns the
// spec does not reach keep their old entries, and ColumnCount is not changed here.
void aList::ParseSpecification(const QString& spec, SpecKind kind) {
    QString tooMany;
    switch (kind) {
    case SpecKind::Widths:
        tooMany = QStringLiteral("error:aListのカラム数が32列を超えました");
        break;
    case SpecKind::Masks:
        tooMany = QStringLiteral("error:aListのマスクカラム数が32列を超えました");
        break;
    case SpecKind::Headers:
    case SpecKind::DrawUps:
        tooMany = QStringLiteral("error:aListのヘッダカラム数が32列を超えました");
        break;
    }
    qint64 column = 1;
    QString entry;
    for (QChar ch : spec) {
        if (ch == QLatin1Char(',')) {
            StoreEntry(kind, column, entry);
            entry.clear();
            // The 32nd comma opens a 33rd column: the error is reported and parsing stops, with
            // columns 1 to 32 already stored.
            if (++column == kMaxColumns + 1) {
                reportError(tooMany);
                return;
            }
        } else if (kind == SpecKind::Widths && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))) {
            reportError(QStringLiteral("error:aListのColumnWidthsで不正な文字が指定されました"));
            StoreEntry(kind, column, entry);
            return;
        } else {
            entry += ch;
        }
    }
    // The text after the last comma is the last column; an empty spec stores an empty entry in
    // column 1.
    StoreEntry(kind, column, entry);
}

// ---- painting ----

void aList::aListRefresh() {
    // aListRefresh and SubPaint only schedule a repaint; all drawing happens in paintEvent.
    update();
}
void aList::SubPaint() {
    update();
}

// Drawn in layout pixels; a shrunk grid paints through its factor.
void aList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BeginLayoutPainting(painter);
    // The canvas takes the layout size, so every coordinate below is in layout pixels whatever the
    // factor.
    QPainterCanvas g(painter, LayoutWidth(), LayoutHeight());
    Paint(g);
}

// Draws the frame, header band, column edges and headings, then hands the body to Redraw. W and H
// are the inner right and bottom edges, one pixel inside the outline.
void aList::Paint(Canvas& g) {
    g.setFont(TextFont, static_cast<double>(TextSize));
    MeasureFont(g);
    const qint64 W = Trunc(g.width() - 2);
    const qint64 H = Trunc(g.height() - 2);
    const qint64 hh = headerheight;

    // Light top-left edge of the header band and the body's background.
    g.setColor(kWhite);
    g.drawLine(1, 15, 1, 1);
    g.drawLine(1, 1, W, 1);
    g.fillRect(1, hh, W, H - hh, kWhite);

    // Shadow of the header band.
    g.setColor(kGrey);
    g.drawLine(W, 1, W, hh);
    g.drawLine(W, hh - 2, 1, hh - 2);

    // Each column's right edge in the header: a green line with a white one beside it.
    for (qint64 j = 1; j <= ColumnCount; ++j) {
        const qint64 x = ColumnLeft(j + 1);
        g.setColor(kSeparator);
        g.drawLine(x, 1, x, hh - 1);
        g.setColor(kWhite);
        g.drawLine(x + 1, 1, x + 1, hh - 1);
    }

    g.setColor(kBlack);
    DrawOutline(g, 0, 0, g.width() - 1, g.height() - 1);
    g.drawLine(0, hh - 1, W, hh - 1);

    // Centres the headings in the header band: a header 18 high with an ascent of 12 gives a
    // baseline of 9 + 6 = 15.
    const qint64 baseline = Trunc(hh / 2.0 + g.textAscent() / 2.0);
    for (qint64 j = 1; j <= ColumnCount; ++j)
        g.drawText(ColumnLeft(j) + 4, baseline, EntryOf(Header, j));

    Redraw(g);
}

// Body lines are drawn only in EditMode 0 and 1; other modes show just the column edges. RowCount
// is kept for MoveDown's scrolling.
void aList::Redraw(Canvas& g) {
    MeasureFont(g);
    const qint64 Hh = Trunc(g.height() - 2);
    const qint64 p = LinePitch();

    g.setColor(kSeparator);
    for (qint64 j = 1; j <= ColumnCount; ++j) {
        const qint64 x = ColumnLeft(j + 1);
        g.drawLine(x, 16, x, Hh);
    }

    RowCount = Trunc(std::floor(static_cast<double>(Hh - 15) / static_cast<double>(p)) - 1);
    if (EditMode != 0 && EditMode != 1)
        return;

    // Stripes follow the visible line, not the cell row.
    for (qint64 i = 0; i <= RowCount; ++i) {
        const qint64 row = TopIndex + i;
        for (qint64 j = 1; j <= ColumnCount; ++j) {
            // EditMode 1 highlights every row in MarkedRows; EditMode 0 highlights only the cursor
            // cell.
            const bool marked = EditMode == 1 ? IsRowMarked(row) : (row == ClickPosY && j == ClickPosX);
            QColor background = marked ? kMarked : (i % 2 == 0 ? kStripe : kWhite);
            // RowBackground and CellColor may recolour unmarked cells; an invalid QColor keeps the
            // default stripe or black.
            if (!marked && RowBackground)
                if (const QColor own = RowBackground(row); own.isValid())
                    background = own;
            const qint64 x = ColumnLeft(j);
            g.fillRect(x + 1, LineTop(i), ColumnPixels(j) - 1, p, background);
            QColor pen = marked ? kWhite : kBlack;
            if (!marked && CellColor)
                if (const QColor own = CellColor(row, j); own.isValid())
                    pen = own;
            g.setColor(pen);
            // The baseline sits 4 pixels above the bottom of line i.
            DrawCellText(g, j, p * (i + 1) - 4 + headerheight,
                         Cell.at(static_cast<int>(row), static_cast<int>(j)));
        }
    }
}

// Only WholeText columns are squeezed, and only when the text is longer than the declared width,
// that is the width without its gap unit.
void aList::DrawCellText(Canvas& g, qint64 j, qint64 baseline, const QString& text) {
    const qint64 x = ColumnLeft(j) + 4;
    const qint64 declared = WidthOf(j) - 1;
    if (j >= 1 && j <= kMaxColumns && WholeText[static_cast<size_t>(j)] && text.size() > declared &&
        declared > 0) {
        // Squeezed into the room of a text of the declared width, so that its
        // right end lines up with the padded amounts above and below.
        DrawWholeText(g, static_cast<double>(x), static_cast<double>(baseline), text,
                      g.textWidth(QString(declared, QLatin1Char('0'))));
        return;
    }
    g.drawText(static_cast<double>(x), static_cast<double>(baseline), text);
}

// Starts the bar at row 1 and lowers its maximum by one page step.
void aList::GetReady() {
    if (!ScrollBar)
        return;
    ScrollBar->setMinimum(1);
    ScrollBar->setMaximum(ScrollBar->maximum() - ScrollBar->pageStep());
}

// ---- cursor and editor ----

void aList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The keys then follow the row the user has just marked.
    if (m_standIn && focusPolicy() == Qt::NoFocus)
        m_standIn->setFocus(Qt::MouseFocusReason);
    // Presses arrive in widget pixels; the grid's geometry is in layout pixels.
    const QPoint pos = ToLayout(event->position()).toPoint();
    // Shift+click marks every row from the marked one to the clicked one.
    const bool extend = EditMode == 1 && (event->modifiers() & Qt::ShiftModifier) && ClickPosY >= 1 &&
                        ClickPosY <= Cell.usedRows();
    // Taken before ClickCell moves ClickPosY: the anchor stays where it was, or becomes the row
    // marked before the click; a plain click gives 0 and drops any range.
    const qint64 from = extend ? (MarkFrom != 0 ? MarkFrom : ClickPosY) : 0;
    ClickCell(pos.x(), pos.y());
    // Clicks on the header band (y up to 16) leave the range as it was.
    if (pos.y() > 16) {
        MarkFrom = from;
        update();
    }
}

void aList::wheelEvent(QWheelEvent* event) {
    // Qt's angle is positive away from the user (towards earlier rows).
    m_wheelAngle -= event->angleDelta().y();
    // Whole lines so far, the rest carried to the next event: with 3 lines a notch, a 120 delta
    // towards the user gives 3 and leaves 0, while a touchpad's 40 gives 40 × 3 / 120 = 1. The
    // emitted count is positive towards later rows.
    const int lines = m_wheelAngle * QApplication::wheelScrollLines() / 120;
    if (lines != 0) {
        m_wheelAngle -= lines * 120 / QApplication::wheelScrollLines();
        emit MouseWheel(lines);
    }
    event->accept();
}

void aList::ClickCell(qint64 x, qint64 y) {
    // Clicks on the header band do nothing.
    if (y <= 16)
        return;
    ClickPosY = RowAt(y);
    // A click right of the last column keeps the previous column.
    if (const qint64 j = ColumnAt(x); j != 0)
        ClickPosX = j;
    update();
    MoveCell(ClickPosY, ClickPosX);
}

void aList::HideEditor() {
    // Only y changes, so KeyPress can tell a hidden editor by its y.
    if (TextField)
        TextField->move(TextField->x(), kOutOfSight);
}

void aList::SetEditorText(const QString& text) {
    if (TextField)
        TextField->setText(text);
}

void aList::MoveCell(qint64 row, qint64 column) {
    // Row marking: the signal carries column 0 and no editor is shown.
    if (EditMode == 1) {
        emit CellChange(ClickPosY, 0);
        update();
        MarkMoved();
        return;
    }
    if (EditMode != 0)
        return;
    // Without an editor the cell change is only announced.
    if (!TextField) {
        emit CellChange(ClickPosY, ClickPosX);
        return;
    }

    HideEditor();
    // A shrunk grid places its editor at the shrunk cell.
    const double f = LayoutFactor();
    // The editor covers the column and its right edge line, scaled to the shrunk size.
    TextField->resize(static_cast<int>(static_cast<double>(ColumnPixels(column) + 1) * f),
                      TextField->height());
    // The editor may belong to the grid or to any window above it.
    const QPoint cell(static_cast<int>(static_cast<double>(ColumnLeft(column)) * f),
                      static_cast<int>(static_cast<double>(LineTop(row - TopIndex)) * f));
    QWidget* owner = TextField->parentWidget();
    QPoint at = cell;
    // An ancestor maps directly; any other window goes through global coordinates.
    if (owner && owner != this)
        at = owner->isAncestorOf(this) ? mapTo(owner, cell) : owner->mapFromGlobal(mapToGlobal(cell));
    TextField->move(at);

    emit CellChange(ClickPosY, ClickPosX);
    TextField->setVisible(true);
    TextField->setEnabled(true);

    // Room for the separators and decimals that a commit adds; an unknown
    // draw-up code leaves the limit as it was.
    const QString& drawUp = EntryOf(ColumnDrawUp, column);
    const qint64 w = WidthOf(column);
    std::optional<qint64> limit;
    // With a width spec of 12 (13 units) the limits are 12 for l or no code, 9 for r0, 7 for r1
    // and 6 for r2.
    if (drawUp.isEmpty() || drawUp == QLatin1String("l"))
        limit = w - 1;
    else if (drawUp == QLatin1String("r0"))
        limit = w - 4;
    else if (drawUp == QLatin1String("r1"))
        limit = w - 6;
    else if (drawUp == QLatin1String("r2"))
        limit = w - 7;
    if (limit)
        TextField->setMaxLength(static_cast<int>(std::max<qint64>(*limit, 0)));

    TextField->setText(Cell.at(static_cast<int>(row), static_cast<int>(column)));
    TextField->setFocus();
}

void aList::MoveRight() {
    // Past the last column the cursor wraps to column 1 of the next row.
    if (ClickPosX < ColumnCount) {
        ++ClickPosX;
        MoveCell(ClickPosY, ClickPosX);
    } else {
        ClickPosX = 1;
        MoveDown();
    }
    SetEditorText(Cell.at(static_cast<int>(ClickPosY), static_cast<int>(ClickPosX)));
}

void aList::MoveLeft() {
    // Before column 1 the cursor wraps to the last column of the previous row.
    if (ClickPosX > 1) {
        --ClickPosX;
        MoveCell(ClickPosY, ClickPosX);
    } else {
        ClickPosX = ColumnCount;
        MoveUp();
    }
    SetEditorText(Cell.at(static_cast<int>(ClickPosY), static_cast<int>(ClickPosX)));
}

void aList::MoveUp() {
    // Stops at row 1, and scrolls so the cursor becomes the top line when it moved above the view.
    if (ClickPosY > 1)
        --ClickPosY;
    if (ClickPosY < TopIndex)
        TopIndex = ClickPosY;
    if (ScrollBar)
        ScrollBar->setValue(static_cast<int>(TopIndex));
    update();
    MoveCell(ClickPosY, ClickPosX);
    SetEditorText(Cell.at(static_cast<int>(ClickPosY), static_cast<int>(ClickPosX)));
}

void aList::MoveDown() {
    if (ClickPosY < kLastCursorRow)
        ++ClickPosY;
    // Scrolls the least that keeps the cursor on the last drawn line: with RowCount 8 and TopIndex
    // 1, moving to row 10 gives TopIndex 2.
    if (TopIndex + RowCount < ClickPosY)
        TopIndex = ClickPosY - RowCount;
    if (ScrollBar)
        ScrollBar->setValue(static_cast<int>(TopIndex));
    update();
    MoveCell(ClickPosY, ClickPosX);
    SetEditorText(Cell.at(static_cast<int>(ClickPosY), static_cast<int>(ClickPosX)));
}

// Handles a key typed in the editor, as mapped by KeyText; its result is eventFilter's, so true
// swallows the key and false lets the editor take it.
bool aList::KeyPress(const QString& key) {
    const ushort k = key.isEmpty() ? 0 : key.at(0).unicode();
    const QString editorText = TextField ? TextField->text() : QString();

    // Enter (3) and Return (13) commit the editor's text in a column whose mask is "0", then step
    // to the next column.
    if (k == 3 || k == 13) {
        if (EntryOf(Mask, ClickPosX) == QLatin1String("0") && ClickPosY >= 0 && ClickPosX >= 0 &&
            ClickPosX <= kMaxColumns) {
            const QString& d = EntryOf(ColumnDrawUp, ClickPosX);
            const double v = ChangeSequence(editorText);
            const qint64 declared = WidthOf(ClickPosX) - 1;
            QString committed;
            // Amount codes parse the text and pad the formatted number to the declared width; a
            // zero amount or an unknown code leaves the cell empty.
            if (d.isEmpty() || d == QLatin1String("l"))
                committed = editorText;
            else if (v != 0 && d == QLatin1String("r0"))
                committed = SpaceSup(FunctionM::FormatNumber(v, 0), declared);
            else if (v != 0 && d == QLatin1String("r1"))
                committed = SpaceSup(FunctionM::FormatNumber(v, 1), declared);
            else if (v != 0 && d == QLatin1String("r2"))
                committed = SpaceSup(FunctionM::FormatNumber(v, 2), declared);
            Cell(static_cast<int>(ClickPosY), static_cast<int>(ClickPosX)) = committed;
        }
        // In the last column MoveRight wraps to the next row; otherwise only the column advances
        // and the editor is hidden, to be placed again by the next typed key.
        if (ClickPosX == ColumnCount) {
            MoveRight();
        } else {
            SetEditorText(QString());
            ++ClickPosX;
            SetEditorText(Cell.at(static_cast<int>(ClickPosY), static_cast<int>(ClickPosX)));
        }
        HideEditor();
        update();
        return false;
    }

    // 28 to 31 are the arrow keys from KeyText.
    if (k >= 28 && k <= 31) {
        switch (k) {
        case 28:
            MoveLeft();
            break;
        case 29:
            MoveRight();
            break;
        case 30:
            MoveUp();
            break;
        default:
            MoveDown();
            break;
        }
        HideEditor();
        update();
        return false;
    }

    // A typed key brings the hidden editor back at the cursor cell.
    if (TextField && TextField->y() == kOutOfSight)
        MoveCell(ClickPosY, ClickPosX);
    // Only a column masked "@" swallows typed keys.
    return EntryOf(Mask, ClickPosX) == QLatin1String("@");
}

// Turns keys into the control characters KeyPress checks; other keys give their text, which is
// empty for keys with none, and eventFilter then passes them on.
QString aList::KeyText(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return event.text();
    }
}

// Whole lines between the header and the bottom frame: height 200, header 18 and pitch 20 give
// (200 − 2 − 18) / 20 = 9; never less than 1.
qint64 aList::LinesInView() const {
    const qint64 pitch = LinePitch();
    if (pitch <= 0)
        return 1;
    return std::max<qint64>((LayoutHeight() - 2 - headerheight) / pitch, 1);
}

// Row keys work in EditMode 1 only; false leaves the key to others.
bool aList::RowKey(int key, bool extend) {
    if (EditMode != 1)
        return false;
    const qint64 last = Cell.usedRows();
    const bool marked = ClickPosY >= 1 && ClickPosY <= last;
    // Return chooses the marked row; with none marked the key is not handled.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!marked)
            return false;
        emit RowChosen(ClickPosY);
        return true;
    }
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || last < 1)
        return false;
    // Shift keeps the far end of the range where it is; a plain move drops it.
    if (!extend)
        MarkFrom = 0;
    else if (marked && MarkFrom == 0)
        MarkFrom = ClickPosY;
    // Without a marked row the first key marks the top row in view, kept within 1 and the last
    // used row.
    ClickPosY = marked ? std::clamp<qint64>(ClickPosY + (key == Qt::Key_Up ? -1 : 1), 1, last)
                       : std::clamp<qint64>(TopIndex, 1, last);
    // Scrolled the least that brings the marked row wholly into view.
    const qint64 lines = LinesInView();
    qint64 top = TopIndex;
    // With 9 lines in view and TopIndex 1, moving to row 10 gives top 2.
    if (ClickPosY < top)
        top = ClickPosY;
    else if (ClickPosY >= top + lines)
        top = ClickPosY - lines + 1;
    if (top != TopIndex) {
        if (ScrollBar) {
            ScrollBar->setValue(static_cast<int>(top));
            top = ScrollBar->value(); // within the bar's range
        }
        TopIndex = top;
    }
    MoveCell(ClickPosY, ClickPosX); // as a click on the row
    return true;
}

void aList::TakeRowKeysFrom(QWidget* standIn) {
    if (m_standIn)
        m_standIn->removeEventFilter(this);
    m_standIn = standIn;
    if (standIn)
        standIn->installEventFilter(this);
}

namespace {
bool plainKey(const QKeyEvent& event) {
    // The keypad flag is ignored, so keypad arrows and Enter count as plain keys.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

// The keys of a list of rows: ↑ ↓ Return (RowKey), Shift+↑/↓ to mark a
// range, Ctrl+C to copy the marked rows and Ctrl+A to mark them all.
bool aList::ListKey(QKeyEvent& event) {
    if (plainKey(event))
        return RowKey(event.key());
    const bool shiftOnly = (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if (shiftOnly && (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down))
        return RowKey(event.key(), true);
    // Copy and select-all work only in EditMode 1.
    if (EditMode == 1 && event.matches(QKeySequence::Copy))
        return CopyMarkedRows();
    if (EditMode == 1 && event.matches(QKeySequence::SelectAll))
        return MarkAllRows();
    return false;
}

void aList::keyPressEvent(QKeyEvent* event) {
    // Unhandled keys go to the base class.
    if (ListKey(*event))
        return event->accept();
    ScalableControl::keyPressEvent(event);
}

bool aList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_standIn && m_standIn && event->type() == QEvent::KeyPress) {
        if (ListKey(*static_cast<QKeyEvent*>(event)))
            return true;
    }
    // Editor keys with text or a mapping go to KeyPress, whose result decides whether the editor
    // still gets them.
    if (watched == TextField && event->type() == QEvent::KeyPress) {
        const QString key = KeyText(*static_cast<QKeyEvent*>(event));
        if (!key.isEmpty())
            return KeyPress(key);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- readers: assistive technology and the clipboard ----

QString aList::ShownText(qint64 row, qint64 column) const {
    // Rows and columns outside the grid read as empty; the text is trimmed, so the padding of
    // amounts is not read out.
    if (row < 1 || column < 1 || column > kMaxColumns || row > Cell.rowBound())
        return QString();
    return Cell.at(static_cast<int>(row), static_cast<int>(column)).trimmed();
}

// 摘　　　要 is spaced out to fill its column; read, it is 摘要.
QString aList::HeadingText(qint64 column) const {
    QString text = EntryOf(Header, column);
    // Every ideographic space is removed, not just the padding at the ends.
    text.remove(QChar(0x3000));
    return text.trimmed();
}

QRect aList::ShownRowRect(qint64 row) const {
    const qint64 line = row - TopIndex;
    // Rows scrolled out of view get an empty rectangle.
    if (row < 1 || line < 0 || line >= LinesInView())
        return QRect();
    return QRect(0, static_cast<int>(LineTop(line)), LayoutWidth(), static_cast<int>(LinePitch()));
}

// Bumps the version, drops the range anchor and tells assistive technology the whole table
// changed.
void aList::RowsChanged() {
    ++m_rowsVersion;
    MarkFrom = 0;
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
}

void aList::MarkMoved() {
    if (!QAccessible::isActive() || ClickPosY < 1 || ClickPosY > ShownRows() || ColumnCount < 1)
        return;
    // Accessible cells count from 0, grid rows and columns from 1.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    if (!table)
        return;
    // The column is kept within 1..ColumnCount before it is mapped.
    const qint64 column = std::clamp<qint64>(ClickPosX, 1, ColumnCount);
    if (QAccessibleInterface* cell =
            table->cellAt(static_cast<int>(ClickPosY - 1), static_cast<int>(column - 1))) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        QAccessibleEvent selection(cell, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

bool aList::IsRowMarked(qint64 row) const {
    const auto [first, last] = MarkedRows();
    // A first row of 0 means no row is marked.
    return first != 0 && row >= first && row <= last;
}

std::pair<qint64, qint64> aList::MarkedRows() const {
    // ClickPosY 4 with MarkFrom 9 gives rows 4 to 9; in EditMode 0 or without an anchor only the
    // cursor row is marked.
    if (ClickPosY < 1)
        return {0, 0};
    if (MarkFrom < 1 || EditMode != 1)
        return {ClickPosY, ClickPosY};
    return {std::min(ClickPosY, MarkFrom), std::max(ClickPosY, MarkFrom)};
}

bool aList::MarkAllRows() {
    const qint64 last = Cell.usedRows();
    if (EditMode != 1 || last < 1)
        return false;
    // From the first row to the last; the keys go on from the last.
    MarkFrom = 1;
    ClickPosY = last;
    update();
    MarkMoved();
    return true;
}

QString aList::MarkedRowsText() const {
    const auto [first, last] = MarkedRows();
    // Marked rows past the last used row are left out: rows 3 to 12 with 10 used give rows 3 to
    // 10.
    const qint64 usedLast = std::min<qint64>(last, Cell.usedRows());
    if (first < 1 || first > usedLast)
        return QString();
    auto isAmount = [this](qint64 j) {
        return j >= 1 && j <= kMaxColumns && WholeText[static_cast<size_t>(j)];
    };
    QStringList lines;
    QStringList heading;
    for (qint64 j = 1; j <= ColumnCount; ++j)
        heading << HeadingText(j);
    // The first line holds the headings; each line, the last included, ends in a newline.
    lines << heading.join(QLatin1Char('\t'));
    for (qint64 row = first; row <= usedLast; ++row) {
        QStringList cells;
        for (qint64 j = 1; j <= ColumnCount; ++j) {
            QString text = ShownText(row, j);
            // A spreadsheet takes 121900 as a number; "121,900" it may not.
            if (isAmount(j))
                text.remove(QLatin1Char(','));
            // A tab or line break inside a text would split the row.
            text.replace(QLatin1Char('\t'), QLatin1Char(' '));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            cells << text;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool aList::CopyMarkedRows() const {
    const QString text = MarkedRowsText();
    // With nothing to copy the result is false, so ListKey leaves the key unhandled.
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

// ---- amount texts: the shared helpers ----

double aList::ChangeSequence(const QString& text) const {
    // ChangeSequence, SpaceSup and RemoveString delegate to FunctionM.
    return FunctionM::ChangeSequence(text);
}

QString aList::SpaceSup(const QString& text, qint64 width) const {
    return FunctionM::SpaceSup(text, static_cast<int>(width));
}

QString aList::RemoveString(const QString& text, const QString& separator) const {
    return FunctionM::RemoveString(text, separator);
}
