#pragma once
// A two-dimensional table indexed [row, column] from 0 with inclusive upper
// bounds, as the ledger's tables are described: index 0 of each dimension is
// left empty by convention. Rows grow on demand so that a month with more
// ledger lines than the design size is still placed whole; columns are fixed.

#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

template <typename T> class Table2D {
  public:
    // rowBound and colBound are the inclusive upper indices (2000, 8 gives 2001 x 9).
    Table2D(int rowBound, int colBound)
        : m_rowBound(rowBound), m_columns(static_cast<size_t>(colBound) + 1),
          m_highest(static_cast<size_t>(colBound) + 1, -1) {}

    int rowBound() const { return m_rowBound; }
    int colBound() const { return static_cast<int>(m_columns.size()) - 1; }

    // Writable access; rows beyond the bound are added. A negative row or a
    // column outside 0..colBound() throws std::out_of_range, in every build:
    // a bad index must not write into another column's memory.
    T& operator()(int row, int col) {
        if (row < 0 || col < 0 || col > colBound())
            throw std::out_of_range("Table2D: write outside the table");
        std::vector<T>& column = m_columns[static_cast<size_t>(col)];
        if (static_cast<size_t>(row) >= column.size())
            grow(column, row);
        int& highest = m_highest[static_cast<size_t>(col)];
        highest = std::max(highest, row);
        return column[static_cast<size_t>(row)];
    }
    // Read access; anything outside the table reads as an empty value.
    const T& at(int row, int col) const {
        if (row < 0 || col < 0 || col > colBound())
            return empty();
        const std::vector<T>& column = m_columns[static_cast<size_t>(col)];
        return static_cast<size_t>(row) < column.size() ? column[static_cast<size_t>(row)] : empty();
    }
    const T& operator()(int row, int col) const { return at(row, col); }

    // Makes room for rows up to `row` in columns fromCol..toCol at once.
    void reserveRows(int row, int fromCol, int toCol) {
        for (int c = std::max(fromCol, 0); c <= std::min(toCol, colBound()); ++c)
            m_columns[static_cast<size_t>(c)].reserve(static_cast<size_t>(row) + 1);
    }
    // Sets rows [fromRow..toRow] x columns [fromCol..toCol] to the empty value.
    void clear(int fromRow, int toRow, int fromCol, int toCol) {
        for (int c = std::max(fromCol, 0); c <= std::min(toCol, colBound()); ++c) {
            std::vector<T>& column = m_columns[static_cast<size_t>(c)];
            // Rows above the highest ever written since the last clear are empty already.
            int& highest = m_highest[static_cast<size_t>(c)];
            const int last = std::min(toRow, highest);
            for (int r = std::max(fromRow, 0); r <= last; ++r)
                column[static_cast<size_t>(r)] = T{};
            if (toRow >= highest)
                highest = std::min(highest, std::max(fromRow, 0) - 1);
        }
    }

    // Number of rows from row 1 that hold data (set by whoever fills the table);
    // the ledger never uses an empty cell as an end marker.
    int usedRows() const { return m_used; }
    void setUsedRows(int n) { m_used = n; }

  private:
    // Storage is by column and made on first write, so a wide table whose
    // callers use a few columns costs only those columns.
    void grow(std::vector<T>& column, int row) {
        column.resize(static_cast<size_t>(row) + 1); // capacity grows geometrically
        m_rowBound = std::max(m_rowBound, row);
    }
    static const T& empty() {
        static const T value{};
        return value;
    }
    int m_rowBound;
    std::vector<std::vector<T>> m_columns;
    std::vector<int> m_highest; // per column: the highest row written and not cleared since
    int m_used = 0;
};

using TextTable = Table2D<QString>;
using IntTable = Table2D<qint64>;
