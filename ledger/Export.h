#pragma once
// The books in formats other programs read: the plain-text accounting journal
// of hledger and ledger (UTF-8), and the 弥生 import formats (CP932): the
// journal (仕訳データ, 25 columns) and the opening balances (期首残高).
//
// Every slip the month's file holds is exported, in the journal's order; the
// carried-forward balances are read as the ledger's carried-forward row reads
// them. What a format cannot say is named: a slip whose sides do not agree
// gets a posting to 貸借差額 and a note, and for 弥生 what the columns cannot
// hold (too many digits, a negative amount, a name too long, a character
// outside CP932) refuses the whole export.

#include "AccountClasses.h"
#include "Chart.h"
#include "Month.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

namespace ledger {

// The account every difference is posted to.
QString DifferenceAccount(); // 貸借差額

struct ExportResult {
    QByteArrayList parts;        // the file, part after part (nothing when refused or stopped)
    QStringList notes;           // for standard error: renamed accounts, 貸借差額, dates, cut texts
    bool differences = false;    // a posting to 貸借差額 was needed (status 1)
    QString refusal;             // not empty: nothing may be written (status 2)
    QStringList unreadableFiles; // books files that are there but could not be read (status 1)
    bool stopped = false;        // the progress callback asked to stop
    QString nothing;             // not empty: the books give nothing to write (status 1)
    int slips = 0;               // slips exported
    int monthsWithBooks = 0;     // months of the period with a slip or a carried-forward file
    // hledger / ledger: every account's name in the books -> its name in the
    // journal (two names of the books never share one there).
    QHash<QString, QString> accountNames;
    QByteArray bytes() const { return parts.join(); }
    bool ok() const {
        return refusal.isEmpty() && unreadableFiles.isEmpty() && !stopped && nothing.isEmpty();
    }
};

// Called after each month with the months done and their number; false stops.
using ExportProgress = std::function<bool(int done, int total)>;

// The hledger / ledger journal of the months from .. to (all divisions):
// account declarations, the carried-forward balances into `from` as one
// opening transaction (and at every later April the change to that year's
// carried-forward balances), then one transaction per slip.
// With classes, each account is declared with its type (`account 現金  ; type:A`).
ExportResult ExportHledger(const QString& basicPath, const Chart& chart, Month from, Month to,
                           const ExportProgress& progress = {}, const Classification* classes = nullptr);

// 弥生's journal import format of the months from .. to: one row per slip
// line, CP932, CRLF line ends, no header.
ExportResult ExportYayoi(const QString& basicPath, const Chart& chart, Month from, Month to,
                         const ExportProgress& progress = {});

// 弥生's opening-balance format (期首残高) for the fiscal year: the balances
// carried into its April, one row per account of the chart that has one.
ExportResult ExportYayoiOpening(const QString& basicPath, const Chart& chart, int fiscalYear);

// Widths of the 弥生 columns, in CP932 bytes (half-width characters).
inline constexpr int kYayoiAccountBytes = 24;
inline constexpr int kYayoiDescriptionBytes = 64;
inline constexpr int kYayoiAmountDigits = 11;
inline constexpr int kYayoiOpeningAmountDigits = 12;

} // namespace ledger
