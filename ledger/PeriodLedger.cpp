#include "PeriodLedger.h"

#include "FunctionM.h"
#include "LedgerCsv.h"
#include "Month.h"

#include <cmath>

namespace ledger {

namespace {

QString padAmount(const Amount& value) {
    return PadAmountText(FormatYen(value.rounded()));
}

qint64 yen(const QString& text) {
    return CellAmountValue(text).rounded();
}

QString argumentOf(int year, int month) {
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

QString MonthTextOf(int year, int month) {
    return QStringLiteral("%1年%2月現在")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

QStringList Period::monthTexts() const {
    QStringList texts;
    int y = firstYear, m = firstMonth;
    for (int i = 0; i < monthCount(); ++i) {
        texts << MonthTextOf(y, m);
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return texts;
}

QString Period::label() const {
    const QString first = MonthTextOf(firstYear, firstMonth).left(8);
    if (monthCount() == 1)
        return first;
    return first + QStringLiteral("〜") + MonthTextOf(lastYear, lastMonth).left(8);
}

std::optional<Period> MakePeriod(int firstYear, int firstMonth, int lastYear, int lastMonth,
                                 QString* problem) {
    auto refuse = [&](const QString& why) -> std::optional<Period> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const QString from = argumentOf(firstYear, firstMonth), to = argumentOf(lastYear, lastMonth);
    if (!Month::InRange(firstYear, firstMonth) || !Month::InRange(lastYear, lastMonth))
        return refuse(BadMonthMessage(from + QStringLiteral("〜") + to));
    if (lastYear * 12 + lastMonth < firstYear * 12 + firstMonth)
        return refuse(QStringLiteral("期間の終わり %1 が始まり %2 より前です").arg(to, from));
    // Balances run on only within a fiscal year: April starts again from 前期繰越.
    if (FiscalYearOf(firstYear, firstMonth) != FiscalYearOf(lastYear, lastMonth))
        return refuse(
            QStringLiteral(
                "期間 %1〜%2 は4月をまたいでいます。期間は同じ年度 (4月〜翌年3月) の中で指定してください")
                .arg(from, to));
    return Period{firstYear, firstMonth, lastYear, lastMonth};
}

std::optional<Period> PeriodFromArguments(const QString& from, const QString& to, QString* problem) {
    const std::optional<Month> first = Month::Parse(from), last = Month::Parse(to);
    for (const auto& [month, text] : {std::pair{first, from}, std::pair{last, to}}) {
        if (!month) {
            if (problem)
                *problem = BadMonthMessage(text);
            return std::nullopt;
        }
    }
    return MakePeriod(first->year, first->month, last->year, last->month, problem);
}

Period FiscalYearPeriod(int fiscalYear) {
    return Period{fiscalYear, 4, fiscalYear + 1, 3};
}

std::vector<std::shared_ptr<const ParsedMonth>> LoadPeriod(MonthCache& cache, const QString& basicPath,
                                                           const Period& period) {
    std::vector<std::shared_ptr<const ParsedMonth>> months;
    for (const QString& monthText : period.monthTexts())
        months.push_back(cache.Month(basicPath, monthText));
    return months;
}

QString PeriodMonthTotalText() {
    return QStringLiteral("月計");
}
QString PeriodCumulativeText() {
    return QStringLiteral("累計");
}

void BuildPeriodLedger(const std::vector<std::shared_ptr<const ParsedMonth>>& months,
                       const QString& accountName, qint64 colorCode, const QString& label,
                       PeriodLedger& out) {
    out.account = accountName;
    out.colorCode = colorCode;
    out.label = label;
    out.Cell.clear(1, out.Cell.rowBound(), 1, kPeriodColumns);
    out.Cell.setUsedRows(0);
    out.kinds.assign(1, PeriodRowKind::CarriedForward);
    out.sources.assign(1, SlipRef{});
    out.lineCount = 0;
    out.debitTotal = out.creditTotal = out.closingBalance = out.carriedBalance = 0;
    if (months.empty())
        return;

    TextTable cell(kGridRows, kGridColumns);
    TextTable records(kGridRows, 8);
    LedgerTotals totals;
    std::vector<SlipRef> cellSources;
    const bool credit = IsCreditBalance(colorCode);
    int row = 0;
    Amount previous;
    auto addRow = [&](PeriodRowKind kind, SlipRef source) {
        ++row;
        out.kinds.push_back(kind);
        out.sources.push_back(source);
    };

    for (size_t m = 0; m < months.size(); ++m) {
        const ParsedMonth& month = *months[m];
        BuildLedger(month, accountName, colorCode, cell, records, totals, &cellSources);
        if (m == 0) {
            out.Cell.reserveRows(cell.usedRows() * static_cast<int>(months.size()) +
                                     3 * static_cast<int>(months.size()),
                                 1, kPeriodColumns);
            addRow(PeriodRowKind::CarriedForward, {});
            for (int c = 1; c <= 8; ++c)
                out.Cell(row, c) = cell.at(1, c);
            previous = CellAmountValue(out.Cell.at(row, kPeriodBalance));
            out.carriedBalance = yen(out.Cell.at(row, kPeriodBalance));
        }
        const QString mm = MonthMonth(month.monthText());
        for (int r = 2; r <= cell.usedRows(); ++r) {
            const SlipRef source =
                static_cast<size_t>(r) < cellSources.size() ? cellSources[static_cast<size_t>(r)] : SlipRef{};
            addRow(PeriodRowKind::Line, source);
            for (int c = 1; c <= 7; ++c)
                out.Cell(row, c) = cell.at(r, c);
            // The month ledger's balance rule, carried on from the row above.
            const Amount d = CellAmountValue(cell.at(r, 6));
            const Amount c = CellAmountValue(cell.at(r, 7));
            out.Cell(row, kPeriodBalance) = padAmount(credit ? previous + c - d : d + previous - c);
            previous = CellAmountValue(out.Cell.at(row, kPeriodBalance));
            out.Cell(row, kPeriodSlip) = QStringLiteral("%1-%2/%3").arg(mm).arg(source.slip).arg(source.line);
            ++out.lineCount;
        }
        addRow(PeriodRowKind::MonthTotal, {});
        out.Cell(row, kPeriodDescription) = PeriodMonthTotalText();
        out.Cell(row, kPeriodDebit) = PadAmountText(totals.KariTotal);
        out.Cell(row, kPeriodCredit) = PadAmountText(totals.KasiTotal);
        out.debitTotal = AddYen(out.debitTotal, yen(totals.KariTotal));
        out.creditTotal = AddYen(out.creditTotal, yen(totals.KasiTotal));
        addRow(PeriodRowKind::Cumulative, {});
        out.Cell(row, kPeriodDescription) = PeriodCumulativeText();
        out.Cell(row, kPeriodDebit) = PadAmountText(totals.AllKariTotal);
        out.Cell(row, kPeriodCredit) = PadAmountText(totals.AllKasiTotal);
    }
    out.Cell.setUsedRows(row);
    out.closingBalance = previous.rounded();
}

QString PeriodLedgerCsvHeader(bool withAccount) {
    return (withAccount ? QStringLiteral("科目,") : QString()) +
           QStringLiteral("日付,科目,部門,摘要,摘要2,借方,貸方,残高,伝票\n");
}

void PeriodLedgerCsvLines(const PeriodLedger& ledger, bool withAccount,
                          const std::function<void(const QString&)>& line) {
    const QString account = withAccount ? CsvField(ledger.account) + QLatin1Char(',') : QString();
    QString text;
    for (int r = 1; r <= ledger.Cell.usedRows(); ++r) {
        text = account;
        for (int c = kPeriodDate; c <= kPeriodText2; ++c)
            text += CsvField(FunctionM::TrimSpaces(ledger.Cell.at(r, c))) + QLatin1Char(',');
        text += CsvAmount(ledger.Cell.at(r, kPeriodDebit)) + QLatin1Char(',') +
                CsvAmount(ledger.Cell.at(r, kPeriodCredit)) + QLatin1Char(',') +
                CsvAmount(ledger.Cell.at(r, kPeriodBalance)) + QLatin1Char(',') +
                ledger.Cell.at(r, kPeriodSlip) + QLatin1Char('\n');
        line(text);
    }
}

QString PeriodLedgerCsv(const PeriodLedger& ledger) {
    QString out = PeriodLedgerCsvHeader(false);
    PeriodLedgerCsvLines(ledger, false, [&out](const QString& line) { out += line; });
    return out;
}

} // namespace ledger
