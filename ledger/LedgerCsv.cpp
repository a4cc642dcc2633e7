#include "LedgerCsv.h"

#include "BooksParser.h"
#include "FunctionM.h"

#include <cmath>

namespace ledger {

QString CsvAmount(const QString& text) {
    const QString trimmed = FunctionM::TrimSpaces(text);
    if (trimmed.isEmpty())
        return trimmed;
    // Whole yen, exact to the last yen; an amount beyond what a 64-bit number
    // holds still prints whole.
    const Amount exact = CellAmountValue(trimmed);
    if (exact.fits)
        return QString::number(exact.rounded());
    const double v = FunctionM::ChangeSequence(trimmed);
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (std::fabs(v) < 9e18)
        return QString::number(static_cast<qint64>(std::llround(v)));
    return QString::number(std::round(v), 'f', 0);
}

bool StartsLikeAFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    // What a spreadsheet takes for the start of a formula when it opens a CSV
    // (= + - @), and a tab or carriage return, which some put before one.
    // Their full-width forms (＝ ＋ － ＠) open as text and stay as written:
    // "＠1,200×3" is an ordinary 摘要.
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

QString CsvField(const QString& text) {
    // A text from the books that would open as a formula (=HYPERLINK(…) in a
    // 摘要) is kept as text by a leading ' inside the quotes; the rest of it
    // stands as written.
    const bool formula = StartsLikeAFormula(text);
    if (!formula && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return (formula ? QStringLiteral("\"'") : QStringLiteral("\"")) + quoted + QLatin1Char('"');
}

void LedgerCsvLines(const TextTable& Cell, const LedgerTotals& totals,
                    const std::function<void(const QString&)>& line) {
    line(QStringLiteral("日付,科目,部門,摘要,摘要2,借方,貸方,残高\n"));
    QString text;
    for (int r = 1; r <= Cell.usedRows(); ++r) {
        text.clear();
        for (int c = 1; c <= 5; ++c)
            text += CsvField(FunctionM::TrimSpaces(Cell.at(r, c))) + QLatin1Char(',');
        text += CsvAmount(Cell.at(r, 6)) + QLatin1Char(',') + CsvAmount(Cell.at(r, 7)) + QLatin1Char(',') +
                CsvAmount(Cell.at(r, 8)) + QLatin1Char('\n');
        line(text);
    }
    line(QStringLiteral(",,,当月合計,,%1,%2,\n")
             .arg(CsvAmount(totals.KariTotal), CsvAmount(totals.KasiTotal)));
    line(QStringLiteral(",,,累計,,%1,%2,\n")
             .arg(CsvAmount(totals.AllKariTotal), CsvAmount(totals.AllKasiTotal)));
}

namespace {
// A line's amount as the CSV gives it: the figure the ledger counts; an empty
// text stays empty, and an amount beyond 64 bits prints every digit it has.
QString lineAmount(const QString& text, const Amount& value) {
    if (!value.fits)
        return CsvAmount(text);
    if (FunctionM::TrimSpaces(text).isEmpty())
        return QString();
    return QString::number(value.rounded());
}
} // namespace

void LedgerCsvLines(const AccountLedger& ledger, const std::function<void(const QString&)>& line) {
    line(QStringLiteral("日付,科目,部門,摘要,摘要2,借方,貸方,残高\n"));
    const CarriedRow& carried = ledger.carried;
    const QString none;
    line(QStringLiteral(",,,%1,,%2,%3,%4\n")
             .arg(CsvField(FunctionM::TrimSpaces(ledger.carriedLabel)),
                  carried.present ? QString::number(carried.debit) : none,
                  carried.present ? QString::number(carried.credit) : none,
                  carried.present ? QString::number(carried.balance) : none));
    QString text;
    for (const LedgerLine& l : ledger.lines) {
        text.clear();
        for (const QString* field : {&l.date, &l.contra, &l.division, &l.description, &l.text2})
            text += CsvField(FunctionM::TrimSpaces(*field)) + QLatin1Char(',');
        text += lineAmount(l.debitText, l.debit) + QLatin1Char(',') + lineAmount(l.creditText, l.credit) +
                QLatin1Char(',') + QString::number(l.balance) + QLatin1Char('\n');
        line(text);
    }
    line(QStringLiteral(",,,当月合計,,%1,%2,\n")
             .arg(QString::number(ledger.debitTotal), QString::number(ledger.creditTotal)));
    line(QStringLiteral(",,,累計,,%1,%2,\n")
             .arg(QString::number(ledger.cumulativeDebit), QString::number(ledger.cumulativeCredit)));
}

QString LedgerCsv(const AccountLedger& ledger) {
    QString out;
    LedgerCsvLines(ledger, [&out](const QString& line) { out += line; });
    return out;
}

QString LedgerCsv(const TextTable& Cell, const LedgerTotals& totals) {
    QString out;
    LedgerCsvLines(Cell, totals, [&out](const QString& line) { out += line; });
    return out;
}

} // namespace ledger
