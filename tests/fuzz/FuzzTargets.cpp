/*
 * Turns one fuzz input into ledger work: raw bytes become a chart of accounts, a carried-forward
 * file, or a month's slip and carried-forward files, which are parsed and then passed to the
 * ledger builders. Every result is thrown away, so only a crash or hang shows. Slips and
 * SlipsOneLedger both read their input through monthOf, so a kept corpus entry means the same
 * month to each. SlipsOneLedger keeps its grids in statics across calls, so it relies on
 * BuildLedger clearing them on every build.
 */
#include "FuzzTargets.h"

#include "BooksMonth.h"
#include "BooksParser.h"
#include "Ledger.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace fuzz {

namespace {
QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
const QString kApril = QStringLiteral("2014年04月現在");
const QString kMay = QStringLiteral("2014年05月現在");
} // namespace

void Chart(const uint8_t* data, size_t size) {
    const QByteArray chart = bytes(data, size);
    const std::vector<ledger::ChartRecord> records = ledger::ParseChart(chart, 9 * 15 - 1);
    for (const ledger::ChartRecord& r : records)
        (void)ledger::IsCreditBalance(r.colorCode);
}

void CarriedForward(const uint8_t* data, size_t size) {
    const QByteArray carried = bytes(data, size);
    const auto month = ledger::ParsedMonth::FromBytes(kApril, {}, carried);
    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    int n = 0;
    for (const ledger::CarriedForwardRecord& r : month->carriedForward()) {
        // At most eight records are read.
        if (++n > 8)
            break;
        cell.clear(1, 1, 1, 8);
        // n runs from 1 to 8, so the index passed is 1 to 7 and then 0 for the eighth record.
        ledger::ReadTransfer(*month, ledger::DecodeText(r.name), n % 8, cell);
    }
}

namespace {
// The month the bytes make (see Slips); null when there are too few.
std::shared_ptr<const ledger::ParsedMonth> monthOf(const uint8_t* data, size_t size) {
    if (size < 2)
        return nullptr;
    // The whole first byte feeds the division, and its top bit also picks the month.
    const int division = data[0] % 5;
    const size_t rest = size - 2;
    // The second byte sets the slip file's share of the rest: with rest 100, byte 128 gives 12800
    // / 255 = 50 slip bytes, 255 gives all of them and 0 gives none.
    const size_t slipSize = rest * data[1] / 255;
    const QByteArray slips = bytes(data + 2, slipSize);
    const QByteArray carried = bytes(data + 2 + slipSize, rest - slipSize);
    return ledger::ParsedMonth::FromBytes(data[0] & 0x80 ? kApril : kMay, slips, carried, division);
}

} // namespace

void Slips(const uint8_t* data, size_t size) {
    const auto month = monthOf(data, size);
    if (!month)
        return;

    // The accounts the slips name, and one that none does.
    QSet<QString> accounts{QStringLiteral("現金"), QString()};
    for (const ledger::SlipLineRecord& l : month->slips().lines) {
        // The cap is checked once per line and each line adds two names, so the set can end with
        // seven.
        if (accounts.size() >= 6)
            break;
        accounts.insert(ledger::DecodeText(l.debitAccount));
        accounts.insert(ledger::DecodeText(l.creditAccount));
    }
    TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
    ledger::LedgerTotals totals;
    std::vector<ledger::SlipRef> sources;
    qint64 color = 1;
    for (const QString& account : accounts) {
        ledger::BuildLedger(*month, account, color, cell, records, totals, &sources);
        (void)ledger::ComputeLedgerFigures(*month, account, color);
        // Steps the colour through 1 to 9, so 9 goes back to 1.
        color = color % 9 + 1;
    }
}

void SlipsOneLedger(const uint8_t* data, size_t size) {
    const auto month = monthOf(data, size);
    if (!month)
        return;
    // In the order first named, so that a byte picks the same account every run.
    std::vector<QString> accounts{QStringLiteral("現金"), QString()};
    for (const ledger::SlipLineRecord& l : month->slips().lines) {
        if (accounts.size() >= 6)
            break;
        for (const ledger::BookText name : {l.debitAccount, l.creditAccount}) {
            const QString account = ledger::DecodeText(name);
            if (accounts.size() < 6 && std::find(accounts.begin(), accounts.end(), account) == accounts.end())
                accounts.push_back(account);
        }
    }
    // Only bits 3 to 7 count, giving 0 to 31: a byte of 0x28 gives 5, which picks index 2 among
    // three accounts and colour 6.
    const QString& account = accounts[(data[0] >> 3) % accounts.size()];
    const qint64 color = (data[0] >> 3) % 9 + 1;
    // The window's tables are big: made once, and cleared by every build as the window's are.
    static TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
    ledger::LedgerTotals totals;
    std::vector<ledger::SlipRef> sources;
    ledger::BuildLedger(*month, account, color, cell, records, totals, &sources);
    (void)ledger::ComputeLedgerFigures(*month, account, color);
}

} // namespace fuzz
