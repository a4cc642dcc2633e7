/*
 * Checks the slip number, loads the month and writes the chosen slip as CSV on standard output; a
 * bad number or a slip the month lacks is refused through RefuseArguments.
 */
#include "SlipCommand.h"

#include "CommandOutput.h"

#include "MonthText.h"
#include "SlipSheet.h"

int RunSlip(const QString& basicPath, const QString& monthText, const QString& number) {
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1)
        return RefuseArguments(QStringLiteral("伝票番号は 1 以上の整数で指定してください: %1").arg(number));
    const auto month = ledger::ParsedMonth::Load(basicPath, monthText);
    const std::optional<ledger::SlipSheet> sheet = ledger::ReadSlipSheet(*month, n);
    // ReadSlipSheet gives nothing for a number past the month's slips: with 12 slips, 13 is
    // refused and the message names 12.
    if (!sheet)
        return RefuseArguments(QStringLiteral("%1 に伝票 %2 はありません（伝票は %3 枚）")
                                   .arg(ledger::MonthArgument(monthText))
                                   .arg(n)
                                   .arg(month->slips().slips.size()));
    WriteOut(ledger::SlipSheetCsv(*sheet));
    return 0;
}
