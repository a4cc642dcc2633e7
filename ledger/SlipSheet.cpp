#include "SlipSheet.h"

#include "LedgerCsv.h"

namespace ledger {

namespace {
std::optional<qint64> amountOf(BookText text, const Amount& value) {
    return text.empty() ? std::nullopt : std::optional<qint64>(value.rounded());
}

QString amountText(const std::optional<qint64>& v) {
    return v ? QString::number(*v) : QString();
}
} // namespace

std::optional<SlipSheet> ReadSlipSheet(const ParsedMonth& month, int number) {
    const std::vector<SlipRecord>& slips = month.slips().slips;
    if (number < 1 || static_cast<size_t>(number) > slips.size())
        return std::nullopt;
    const SlipRecord& slip = slips[static_cast<size_t>(number) - 1];
    SlipSheet sheet;
    sheet.number = slip.number;
    sheet.debitSum = slip.debitSum.rounded();
    sheet.creditSum = slip.creditSum.rounded();
    sheet.end = slip.end;
    const std::span<const SlipLineRecord> lines = month.slips().linesOf(slip);
    if (!lines.empty())
        sheet.date = DecodeText(lines.front().date);
    sheet.lines.reserve(lines.size());
    for (const SlipLineRecord& l : lines)
        sheet.lines.push_back({l.number, DecodeText(l.debitAccount), amountOf(l.debitAmount, l.debitValue),
                               DecodeText(l.description), DecodeText(l.text2), DecodeText(l.creditAccount),
                               amountOf(l.creditAmount, l.creditValue), DecodeText(l.division)});
    return sheet;
}

QString SlipSheetCsv(const SlipSheet& sheet) {
    QString out = QStringLiteral("行,借方科目,借方金額,摘要,摘要2,貸方科目,貸方金額,部門\n");
    for (const SlipSheetLine& l : sheet.lines)
        out += QStringList{QString::number(l.number),  CsvField(l.debitAccount), amountText(l.debitAmount),
                           CsvField(l.description),    CsvField(l.text2),        CsvField(l.creditAccount),
                           amountText(l.creditAmount), CsvField(l.division)}
                   .join(QLatin1Char(',')) +
               QLatin1Char('\n');
    out += QStringLiteral("合計,,%1,,,,%2,\n").arg(sheet.debitSum).arg(sheet.creditSum);
    return out;
}

} // namespace ledger
