#include "AmountCells.h"

#include "BooksParser.h"
#include "aList.h"

#include <QColor>

#include <vector>

void KeepAmountsWhole(aList& list, std::initializer_list<int> columns) {
    for (int j : columns)
        if (j >= 1 && j < static_cast<int>(list.WholeText.size()))
            list.WholeText[static_cast<size_t>(j)] = true;
}

void MarkOddAmounts(aList& list, std::initializer_list<int> columns) {
    list.CellColor = [&list, amounts = std::vector<int>(columns)](qint64 row, qint64 column) {
        static const QColor red(204, 0, 0);
        for (int j : amounts) {
            if (j != column)
                continue;
            const QString& text = list.Cell.at(static_cast<int>(row), j);
            return !text.isEmpty() && !ledger::IsPlainAmount(text) ? red : QColor();
        }
        return QColor();
    };
}
