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

QString LedgerCsv(const TextTable& Cell, const LedgerTotals& totals) {
    QString out;
    LedgerCsvLines(Cell, totals, [&out](const QString& line) { out += line; });
    return out;
}

} // namespace ledger
