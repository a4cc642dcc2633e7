#include "TrialBalance.h"

#include "FunctionM.h"

#include <cmath>

namespace ledger {

namespace {
// A figure as a whole number of yen.
qint64 yen(double v) {
    return std::isfinite(v) ? static_cast<qint64>(std::llround(v)) : 0;
}
} // namespace

TrialBalance BuildTrialBalance(const ParsedMonth& month, const Chart& chart) {
    TrialBalance tb;
    for (const ChartAccount& account : chart.Accounts()) {
        const LedgerFigures f = ComputeLedgerFigures(month, account.name, account.colorCode);
        TrialBalanceLine line;
        line.account = account;
        line.carried = yen(f.carriedBalance);
        line.debit = yen(f.debitTotal);
        line.credit = yen(f.creditTotal);
        line.balance = yen(f.balance);
        line.cumulativeDebit = yen(f.cumulativeDebit);
        line.cumulativeCredit = yen(f.cumulativeCredit);
        // A balance on its own side goes to that side's column; a negative
        // balance is on the other side.
        const bool creditSide = IsCreditBalance(account.colorCode);
        qint64& own = creditSide ? line.creditBalance : line.debitBalance;
        qint64& other = creditSide ? line.debitBalance : line.creditBalance;
        if (line.balance >= 0)
            own = line.balance;
        else
            other = -line.balance;

        tb.total.debit += line.debit;
        tb.total.credit += line.credit;
        tb.total.debitBalance += line.debitBalance;
        tb.total.creditBalance += line.creditBalance;
        tb.total.cumulativeDebit += line.cumulativeDebit;
        tb.total.cumulativeCredit += line.cumulativeCredit;
        tb.lines.push_back(line);
    }
    return tb;
}

} // namespace ledger
