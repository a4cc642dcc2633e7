/*
 * Checks a period-ledger request in a fixed order, then loads the period's months, builds one
 * account's ledger and writes it as CSV through WriteCsvToStdout.
 */
#include "PeriodCommand.h"

#include "Chart.h"
#include "CsvOutput.h"
#include "PeriodLedger.h"

#include <cstdio>

namespace {
int refuse(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 2;
}
} // namespace

int RunPeriodLedger(const QString& basicPath, const PeriodArguments& a) {
    // The --month conflict is checked first, so giving --month together with only one of --from
    // and --to reports the conflict, not the missing bound.
    if (a.monthGiven)
        return refuse(QStringLiteral("--month と --from/--to は同時に指定できません"));
    if (a.from.isEmpty() || a.to.isEmpty())
        return refuse(QStringLiteral("期間元帳には --from と --to の両方が必要です"));
    if (!a.csv)
        return refuse(QStringLiteral("期間元帳は --csv で出力します"));
    QString problem;
    const std::optional<ledger::Period> period = ledger::PeriodFromArguments(a.from, a.to, &problem);
    if (!period)
        return refuse(problem);
    const std::optional<ledger::ChartAccount> account = ledger::Chart(basicPath).Find(a.account);
    if (!account)
        return refuse(QStringLiteral("勘定科目「%1」が見つかりません").arg(a.account));

    // The cache is sized by the period's month count.
    ledger::MonthCache cache(static_cast<size_t>(period->monthCount()));
    ledger::PeriodLedger ledger;
    // The ledger is labelled with the name and colour code the chart holds for the found account,
    // not with the text typed after --account.
    ledger::BuildPeriodLedger(ledger::LoadPeriod(cache, basicPath, *period), account->name,
                              account->colorCode, period->label(), ledger);
    return WriteCsvToStdout(ledger::PeriodLedgerCsv(ledger), a.encoding);
}
