/*
 * Exposes the grid to assistive technology as a read-only table. aListAccessible answers for the
 * whole grid, and aListCellAccessible answers for one heading or cell, reading texts, marks and
 * geometry straight from the list. Children are numbered headings first, then cells row by row.
 * kept() makes each one on first request, registers it and keeps its id under a key until
 * RowsVersion or the column count changes, when all of them are deleted. Rows and columns count
 * from 0 here and from 1 in the list, so every call into the list adds one.
 */
#include "aListAccessible.h"

#include "aList.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

// A rectangle of the control's layout pixels on the screen, through the
// factor of a shrunk window.
QRect onScreen(const aList& list, const QRect& layout) {
    // An empty layout rectangle means out of view, and it stays empty on the screen.
    if (layout.isEmpty())
        return QRect();
    // Example: with factor 0.5, layout (40, 18, 100, 20) becomes (20, 9, 50, 10), truncated to
    // whole pixels, before its corner is mapped to the screen.
    const double f = list.LayoutFactor();
    const QRect shown(static_cast<int>(layout.x() * f), static_cast<int>(layout.y() * f),
                      static_cast<int>(layout.width() * f), static_cast<int>(layout.height() * f));
    return QRect(list.mapToGlobal(shown.topLeft()), shown.size());
}

} // namespace

// ---- the table ----

aListAccessible::aListAccessible(aList* list) : QAccessibleWidget(list, QAccessible::Table) {
    // These two values are the baseline that releaseIfStale compares against.
    m_version = list->RowsVersion();
    m_columns = static_cast<int>(list->ColumnCount);
}

aListAccessible::~aListAccessible() {
    // Deletes every registered child with the table, so no kept cell outlives it.
    releaseChildren();
}

aList* aListAccessible::list() const {
    return static_cast<aList*>(widget());
}

void* aListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State aListAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    // Only a row list (EditMode 1) has marks, so only it offers multiple and extended selection.
    s.multiSelectable = list()->EditMode == 1;
    s.extSelectable = list()->EditMode == 1;
    return s;
}

void aListAccessible::releaseChildren() const {
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    m_children.clear();
}

// Without an active bridge no model-change event arrives: the interface
// sees for itself that the host wrote new rows.
void aListAccessible::releaseIfStale() const {
    // After RowsChanged or a change in column count, the kept keys (row * columns + column) would
    // point at other cells, so all of them are dropped.
    if (m_version == list()->RowsVersion() && m_columns == columnCount())
        return;
    releaseChildren();
    m_version = list()->RowsVersion();
    m_columns = columnCount();
}

void aListAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    releaseChildren();
    m_version = list()->RowsVersion();
    m_columns = columnCount();
}

QAccessibleInterface* aListAccessible::kept(int key, int row, int column) const {
    releaseIfStale();
    // A kept id whose interface was deleted elsewhere yields null; a fresh cell is then made, and
    // insert overwrites the entry.
    if (const auto found = m_children.constFind(key); found != m_children.constEnd())
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*found))
            return iface;
    QAccessibleInterface* iface = new aListCellAccessible(list(), row, column);
    m_children.insert(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

int aListAccessible::columnCount() const {
    // Clamped to 32 to match the list's 33-entry column arrays, whose index 0 is unused.
    return static_cast<int>(std::clamp<qint64>(list()->ColumnCount, 0, 32));
}

int aListAccessible::rowCount() const {
    return static_cast<int>(std::max<qint64>(list()->ShownRows(), 0));
}

int aListAccessible::childCount() const {
    // One extra row holds the headings: 3 columns and 5 rows give 18 children, with indices 0 to 2
    // as headings.
    return columnCount() * (rowCount() + 1);
}

QAccessibleInterface* aListAccessible::headerAt(int column) const {
    if (column < 0 || column >= columnCount())
        return nullptr;
    // Heading keys are negative so they never meet cell keys: column 0 is -1, column 2 is -3.
    return kept(-1 - column, -1, column);
}

QAccessibleInterface* aListAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return kept(row * columnCount() + column, row, column);
}

QAccessibleInterface* aListAccessible::child(int index) const {
    const int columns = columnCount();
    // The zero-column check also guards the division and modulo below.
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    if (index < columns)
        return headerAt(index);
    const int cell = index - columns;
    // Example: with 3 columns, index 7 is cell 4, which is row 1, column 1.
    return cellAt(cell / columns, cell % columns);
}

int aListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const aListCellAccessible*>(child);
    if (!cell || !cell->isValid() || cell->parent() != this)
        return -1;
    const int columns = columnCount();
    if (cell->rowIndex() < 0)
        return cell->columnIndex();
    // Inverse of child(): row 1, column 1 with 3 columns gives 3 + 3 + 1 = 7.
    return columns + cell->rowIndex() * columns + cell->columnIndex();
}

QAccessibleInterface* aListAccessible::childAt(int x, int y) const {
    const aList* l = list();
    // Screen to widget to layout pixels, undoing the factor that onScreen applies.
    const QPoint at = l->ToLayout(l->mapFromGlobal(QPoint(x, y))).toPoint();
    if (!QRect(QPoint(0, 0), l->LayoutSize()).contains(at))
        return nullptr;
    const qint64 column = l->ColumnAt(at.x());
    // ColumnAt gives 0 right of the last column, where there is no cell.
    if (column < 1)
        return nullptr;
    if (at.y() < l->headerheight)
        return headerAt(static_cast<int>(column - 1));
    for (qint64 row = std::max<qint64>(l->TopIndex, 1); row <= l->ShownRows(); ++row) {
        const QRect line = l->ShownRowRect(row);
        if (line.contains(at))
            return cellAt(static_cast<int>(row - 1), static_cast<int>(column - 1));
        // Stops once the rows are past the lines in view and lie out of sight, rather than walking
        // a long list to its end.
        if (line.isEmpty() && row > l->TopIndex + l->LinesInView())
            break;
    }
    // A pinned row below the lines (the 合計 band).
    const qint64 last = l->ShownRows();
    if (last >= 1 && l->ShownRowRect(last).contains(at))
        return cellAt(static_cast<int>(last - 1), static_cast<int>(column - 1));
    return nullptr;
}

int aListAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

int aListAccessible::selectedCellCount() const {
    // Selection is by whole rows, so each marked row counts every column.
    return selectedRowCount() * columnCount();
}

QList<int> aListAccessible::selectedRows() const {
    QList<int> rows;
    const auto [first, last] = list()->MarkedRows();
    // With nothing marked, MarkedRows gives {0, 0} and the first >= 1 test runs no rows; the last
    // row is capped at rowCount. Marks 2 to 4 give rows 1, 2 and 3.
    for (qint64 row = first; first >= 1 && row <= std::min<qint64>(last, rowCount()); ++row)
        rows << static_cast<int>(row - 1);
    return rows;
}

QList<QAccessibleInterface*> aListAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        for (int column = 0; column < columnCount(); ++column)
            cells << cellAt(row, column);
    return cells;
}

bool aListAccessible::isRowSelected(int row) const {
    return list()->IsRowMarked(row + 1);
}

QString aListAccessible::columnDescription(int column) const {
    return list()->HeadingText(column + 1);
}

QString aListAccessible::rowDescription(int) const {
    return QString();
}

// Selecting a row from assistive technology marks it as a click would.
bool aListAccessible::selectRow(int row) {
    aList* l = list();
    // Only a row list takes a mark, and only on a used row; this also excludes a pinned row beyond
    // usedRows.
    if (l->EditMode != 1 || row < 0 || row >= l->Cell.usedRows())
        return false;
    l->ClickPosY = row + 1;
    // Clearing MarkFrom leaves the row marked alone and drops any range.
    l->MarkFrom = 0;
    // MoveCell shows the new mark as a click would.
    l->MoveCell(l->ClickPosY, l->ClickPosX);
    return true;
}

bool aListAccessible::unselectRow(int row) {
    aList* l = list();
    // Any marked row qualifies, alone or within a range; unmarking then clears the whole mark,
    // since ClickPosY 0 means nothing marked.
    if (!l->IsRowMarked(row + 1))
        return false;
    l->ClickPosY = 0;
    l->MarkFrom = 0;
    // No MoveCell runs here, so a repaint is asked for directly to remove the mark.
    l->update();
    return true;
}

// ---- a cell ----

aListCellAccessible::aListCellAccessible(aList* list, int row, int column)
    : m_list(list), m_row(row), m_column(column) {}

bool aListCellAccessible::isValid() const {
    // A cell becomes invalid once its list is gone or the columns or rows shrink below it; a
    // heading's row of -1 always passes the row test.
    return m_list && m_column < m_list->ColumnCount && m_row < m_list->ShownRows();
}

QAccessibleInterface* aListCellAccessible::parent() const {
    return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
}

QString aListCellAccessible::text(QAccessible::Text t) const {
    if (!m_list)
        return QString();
    switch (t) {
    case QAccessible::Name:
    case QAccessible::Value:
        return isHeading() ? m_list->HeadingText(m_column + 1) : m_list->ShownText(m_row + 1, m_column + 1);
    default:
        return QString();
    }
}

QRect aListCellAccessible::rect() const {
    if (!m_list)
        return QRect();
    // A heading spans the header band, and a cell takes its row's line; either is then cut to the
    // column's left edge and width.
    const QRect line = isHeading()
                           ? QRect(0, 0, m_list->LayoutWidth(), static_cast<int>(m_list->headerheight))
                           : m_list->ShownRowRect(m_row + 1);
    if (line.isEmpty())
        return QRect();
    const int left = static_cast<int>(m_list->ColumnLeft(m_column + 1));
    const int width = static_cast<int>(m_list->ColumnPixels(m_column + 1));
    return onScreen(*m_list, QRect(left, line.y(), width, line.height()));
}

QAccessible::Role aListCellAccessible::role() const {
    return isHeading() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State aListCellAccessible::state() const {
    QAccessible::State s;
    if (!m_list) {
        s.invalid = true;
        return s;
    }
    s.readOnly = true;
    if (isHeading())
        return s;
    s.selectable = m_list->EditMode == 1;
    s.selected = isSelected();
    s.focusable = s.selectable;
    const QWidget* focus = m_list->window()->focusWidget();
    const bool listHasKeys = focus == m_list.data() ||
                             (focus && m_list->focusPolicy() == Qt::NoFocus && focus == m_list->ScrollBar);
    // Only the cursor row's cells report focus.
    s.focused = listHasKeys && m_row + 1 == m_list->ClickPosY;
    if (m_list->ShownRowRect(m_row + 1).isEmpty())
        s.offscreen = true;
    return s;
}

void* aListCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool aListCellAccessible::isSelected() const {
    return m_list && !isHeading() && m_list->IsRowMarked(m_row + 1);
}

QList<QAccessibleInterface*> aListCellAccessible::columnHeaderCells() const {
    if (isHeading() || !m_list)
        return {};
    // Asks the parent table for the heading, so every cell shares the one kept heading interface.
    auto* table = dynamic_cast<aListAccessible*>(parent());
    QAccessibleInterface* heading = table ? table->headerAt(m_column) : nullptr;
    return heading ? QList<QAccessibleInterface*>{heading} : QList<QAccessibleInterface*>{};
}
