/*
 * Implements the helpers the export writers share: the list of months to walk, each chart
 * account's carried-forward figures, one-line texts, decimal numbers, the wording of notes, and
 * the CP932 form of a text. The functions keep no state between calls. CarriedOf takes its figures
 * from ComputeLedgerFigures, so they match what the ledger's carried-forward row shows for the
 * same month.
 */
#include "ExportCommon.h"

#include "CsvEncoding.h"
#include "MonthText.h"
#include "SlipRules.h"

#include <charconv>

namespace ledger {

QString DifferenceAccount() {
    return QStringLiteral("貸借差額");
}

namespace exporting {

bool HasBooks(const ParsedMonth& month) {
    return month.slipFileState() != FileState::Missing ||
           month.carriedForwardFileState() != FileState::Missing;
}

std::vector<Month> MonthsFromTo(Month from, Month to) {
    std::vector<Month> months;
    // The walk stops after December of the last year, so next() is never called on the last month
    // there is, even when `to` is that month.
    for (Month m = from; m <= to; m = m.next()) {
        months.push_back(m);
        if (m.year == Month::kLastYear && m.month == 12)
            break;
    }
    return months;
}

std::vector<Carried> CarriedOf(const ParsedMonth& month, const Chart& chart) {
    std::vector<Carried> out;
    for (const ChartAccount& account : chart.Accounts()) {
        Carried c;
        c.account = account;
        // The record the ledger's carried-forward row reads, by the ledger's match of names.
        const AccountMatcher matcher(account.name);
        // One matching record is enough to mark the account present, even a record whose balance
        // is zero; the amounts come from the ledger's own figures, not from the record.
        for (const CarriedForwardRecord& record : month.carriedForward())
            if (matcher.matches(record.name)) {
                c.present = true;
                break;
            }
        // Accounts with no record stay present=false at zero, yet are still added, so the result
        // has one entry per chart account in chart order.
        if (c.present) {
            const LedgerFigures f = ComputeLedgerFigures(month, account.name, account.colorCode);
            c.debit = f.carriedDebit;
            c.credit = f.carriedCredit;
        }
        out.push_back(c);
    }
    return out;
}

QString OneLine(const QString& text) {
    QString out = text;
    // Each such character becomes one space, so the length is kept: "a\r\nb" becomes "a  b".
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            c = QLatin1Char(' ');
    return out;
}

void AppendNumber(QByteArray& out, qint64 value) {
    // 24 bytes hold any qint64: at most 19 digits and a sign.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end - buffer);
}

QString SlipName(const ParsedMonth& month, int slip) {
    return QStringLiteral("%1 の伝票 %2").arg(MonthArgument(month.monthText())).arg(slip);
}

QString UnbalancedNote(const ParsedMonth& month, int slip, Yen debit, Yen credit, const QString& where) {
    return QStringLiteral("%1 の借方と貸方が一致しません (借方 %2、貸方 %3): 差額を %4 %5")
        .arg(SlipName(month, slip), FormatYen(debit), FormatYen(credit), DifferenceAccount(), where);
}

QString FractionNote(const ParsedMonth& month, int slip, int line, bool debitSide, BookText text,
                     qint64 yen) {
    return QStringLiteral("%1 の %2 行目: %3金額「%4」を %5 円として書き出しました (1 円未満は四捨五入)")
        .arg(SlipName(month, slip))
        .arg(line)
        .arg(debitSide ? QStringLiteral("借方") : QStringLiteral("貸方"), DecodeText(text), FormatYen(yen));
}

QString LateDateNote(const ParsedMonth& month, int slip, const QString& dateText) {
    return QStringLiteral("%1 の日付「%2」はその月の日ではありません: 月末の日付で書き出しました")
        .arg(SlipName(month, slip), dateText);
}

QString PeriodText(Month from, Month to) {
    return from == to ? from.argument() : QStringLiteral("%1 〜 %2").arg(from.argument(), to.argument());
}

QString NoBooksText(Month from, Month to) {
    return QStringLiteral("%1 には帳簿がありません").arg(PeriodText(from, to));
}

Cp932Text ToCp932(const QString& text) {
    Cp932Text out;
    out.text = text;
    const EncodedCsv encoded = EncodeCsv(text, CsvEncoding::Cp932);
    // On failure the bytes stay empty and badCharacter names the character; the text is kept
    // either way.
    if (encoded.ok())
        out.bytes = encoded.bytes;
    else
        out.badCharacter = encoded.badCharacter;
    return out;
}

int DigitsOf(qint64 value) {
    char buffer[24];
    // The minus sign counts as a digit: -123 gives 4.
    return static_cast<int>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

} // namespace exporting
} // namespace ledger
