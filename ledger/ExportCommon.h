#pragma once
// What the export writers share (not for other callers): the month walk, the
// carried-forward balances, the notes' wording, and the texts of one line.

#include "Export.h"
#include "JournalOrder.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ledger::exporting {

// A slip or a carried-forward file of the month is there.
bool HasBooks(const ParsedMonth& month);

// The months from .. to, oldest first (none past the last month there is).
std::vector<Month> MonthsFromTo(Month from, Month to);

// The months from .. to, each read in turn (its unreadable files and whether
// it has books added to result); the progress callback after each, which may
// stop the walk.
template <typename PerMonth>
void ForEachMonth(const QString& basicPath, Month from, Month to, const ExportProgress& progress,
                  ExportResult& result, PerMonth&& perMonth) {
    const std::vector<Month> months = MonthsFromTo(from, to);
    const int total = static_cast<int>(months.size());
    int done = 0;
    for (const Month m : months) {
        const auto month = ParsedMonth::Load(basicPath, m.label());
        result.unreadableFiles << month->unreadableFiles();
        result.monthsWithBooks += HasBooks(*month);
        perMonth(m, *month);
        if (progress && !progress(++done, total)) {
            result.stopped = true;
            break;
        }
    }
}

// The carried-forward figures of every chart account, as the ledger's
// carried-forward row reads them; on the debit side (debit minus credit).
struct Carried {
    ChartAccount account;
    bool present = false;
    qint64 debit = 0, credit = 0;
    qint64 debitSide() const { return SubtractYen(debit, credit); }
};
std::vector<Carried> CarriedOf(const ParsedMonth& month, const Chart& chart);

// A books text on one line: control characters (a line break in a 摘要) become spaces.
QString OneLine(const QString& text);
void AppendNumber(QByteArray& out, qint64 value);

// "2026-04 の伝票 3": how a slip is named in messages.
QString SlipName(const ParsedMonth& month, int slip);
// A slip whose sides differ is written anyway, its difference on the
// difference account; `where` says how the target format carries it.
QString UnbalancedNote(const ParsedMonth& month, int slip, Yen debit, Yen credit, const QString& where);
// An amount with a fraction is written in whole yen, rounded as the ledger
// shows the line; the ledger's running balance rounds the sum instead, so the
// two may part by a yen.
QString FractionNote(const ParsedMonth& month, int slip, int line, bool debitSide, BookText text, qint64 yen);
// A slip whose date is no day of its month, written on the month's last day.
QString LateDateNote(const ParsedMonth& month, int slip, const QString& dateText);

// "2026-04 〜 2026-06", or "2026-04" for one month.
QString PeriodText(Month from, Month to);
// "<period> には帳簿がありません"
QString NoBooksText(Month from, Month to);

// A text in CP932, or the character it cannot hold (the 弥生 formats).
struct Cp932Text {
    QString text;
    QByteArray bytes;
    QString badCharacter; // not empty: refused
};
Cp932Text ToCp932(const QString& text);
// The digits of a whole number written out, with its sign.
int DigitsOf(qint64 value);

} // namespace ledger::exporting
