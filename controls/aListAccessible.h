#pragma once
// The grid as assistive technology reads it: a table whose children are the
// column headings, then the cells row by row, each with the text the grid
// paints. Cells are made when first asked for and kept by their accessible
// id until the host writes new rows (aList::RowsChanged).

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class aList;

class aListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit aListAccessible(aList* list);
    ~aListAccessible() override;

    aList* list() const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface; rows and columns count from 0 here.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The heading of column (from 0) as a header cell.
    QAccessibleInterface* headerAt(int column) const;

  private:
    // A child by its index: -1 - column for a heading, else row * columns + column.
    QAccessibleInterface* kept(int key, int row, int column) const;
    void releaseChildren() const;
    void releaseIfStale() const;

    mutable QHash<int, QAccessible::Id> m_children;
    mutable quint64 m_version = 0;
    mutable int m_columns = 0;
};

// One cell, or one column heading (row -1), of the grid.
class aListCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    aListCellAccessible(aList* list, int row, int column);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    bool isHeading() const { return m_row < 0; }
    QPointer<aList> m_list;
    int m_row;    // from 0; -1 for the heading
    int m_column; // from 0
};
