#pragma once
// A two-dimensional table indexed [row, column] from 0 with inclusive upper
// bounds, as the ledger's tables are described: index 0 of each dimension is
// left empty by convention. Rows grow on demand so that a month with more
// ledger lines than the design size is still placed whole; columns are fixed.

#include <QString>
#include <cassert>
#include <vector>

template <typename T> class Table2D {
public:
    // rowBound and colBound are the inclusive upper indices (2000, 8 gives 2001 x 9).
    Table2D(int rowBound, int colBound)
        : m_cols(colBound + 1), m_data(static_cast<size_t>(rowBound + 1) * (colBound + 1)) {}

    int rowBound() const { return static_cast<int>(m_data.size() / m_cols) - 1; }
    int colBound() const { return m_cols - 1; }

    // Writable access; rows beyond the bound are added.
    T& operator()(int row, int col) {
        assert(row >= 0 && col >= 0 && col < m_cols);
        if (row > rowBound())
            ensureRowBound(row);
        return m_data[static_cast<size_t>(row) * m_cols + col];
    }
    // Read access; anything outside the table reads as an empty value.
    const T& at(int row, int col) const {
        if (row < 0 || col < 0 || col >= m_cols || row > rowBound())
            return empty();
        return m_data[static_cast<size_t>(row) * m_cols + col];
    }
    const T& operator()(int row, int col) const { return at(row, col); }

    void ensureRowBound(int row) {
        if (row > rowBound())
            m_data.resize(static_cast<size_t>(row + 1) * m_cols);
    }
    // Sets rows [fromRow..toRow] x columns [fromCol..toCol] to the empty value.
    void clear(int fromRow, int toRow, int fromCol, int toCol) {
        toRow = std::min(toRow, rowBound());
        toCol = std::min(toCol, m_cols - 1);
        for (int r = std::max(fromRow, 0); r <= toRow; ++r)
            for (int c = std::max(fromCol, 0); c <= toCol; ++c)
                m_data[static_cast<size_t>(r) * m_cols + c] = T{};
    }

    // Number of rows from row 1 that hold data (set by whoever fills the table);
    // the ledger never uses an empty cell as an end marker.
    int usedRows() const { return m_used; }
    void setUsedRows(int n) { m_used = n; }

private:
    static const T& empty() {
        static const T value{};
        return value;
    }
    int m_cols;
    std::vector<T> m_data;
    int m_used = 0;
};

using TextTable = Table2D<QString>;
using IntTable = Table2D<qint64>;
