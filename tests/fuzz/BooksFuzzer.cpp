// libFuzzer harness: arbitrary bytes as the month's slip file, carried-forward
// file and chart of accounts; building any account's ledger must neither crash
// nor hang, whatever the files hold.
#include "Ledger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {
const QString kMonth = QStringLiteral("2014年04月現在");

void write(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString basic = dir.path() + QLatin1Char('/');
    static const bool made = QDir().mkpath(basic + QStringLiteral("設定")) &&
                             QDir().mkpath(ledger::YearFolder(basic, kMonth));
    (void)made;
    // The first byte splits the input between the three files.
    const size_t cut = size ? (static_cast<size_t>(data[0]) * size) / 256 : 0;
    const uint8_t* rest = size ? data + 1 : data;
    const size_t restSize = size ? size - 1 : 0;
    const size_t slipBytes = std::min(cut, restSize);
    write(ledger::SlipFilePath(basic, kMonth), rest, slipBytes);
    write(ledger::CarriedForwardFilePath(basic, kMonth, QString()), rest + slipBytes, restSize - slipBytes);
    write(basic + QStringLiteral("設定/勘定科目"), rest + slipBytes, restSize - slipBytes);

    TextTable names(ledger::kChartColumns, ledger::kChartRows);
    IntTable colors(ledger::kChartColumns, ledger::kChartRows);
    ledger::ReadKamoku(basic, 9, 15, names, colors);
    TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
    ledger::LedgerTotals totals;
    for (const QString& account : {names.at(1, 1), names.at(1, 2), QStringLiteral("現金"), QString()})
        ledger::BuildLedger(basic, kMonth, account, colors.at(1, 1), 0, QString(), cell, records, totals);
    return 0;
}
