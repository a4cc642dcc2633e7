#pragma once
// Slips of one kind in bulk, for books that are rewritten while they are read.

#include "BooksWriter.h"

#include <QString>
#include <QVector>

// count lines of May 2014, 現金 against 売上 for amount each, spread over the
// month's days: books whose every figure changes when amount does.
inline QVector<books::SlipLine> CashSales(int count, const QString& amount) {
    QVector<books::SlipLine> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back({QStringLiteral("2014/05/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), amount,
                         QStringLiteral("現金"), QStringLiteral("摘要%1").arg(i), QString(),
                         QStringLiteral("売上"), amount});
    return lines;
}
