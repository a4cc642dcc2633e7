#include "TrialBalance.h"

#include "FunctionM.h"

#include <QtNumeric>

namespace ledger {

std::optional<Amount> UnbookedAmount(BookText account, const Amount& value) {
    if (!account.empty() || value == Amount{})
        return std::nullopt;
    return value;
}

QString SumsBeyondRangeText() {
    return QStringLiteral("桁の多すぎる金額があり、合計は正しくありません");
}

TrialBalance BuildTrialBalance(const ParsedMonth& month, const Chart& chart) {
    TrialBalance tb;
    tb.unreadableFiles = month.unreadableFiles();
    // Column sums stop at the end of the range rather than wrap to the other sign.
    auto sum = [&tb](qint64& total, qint64 value) {
        qint64 exact;
        if (qAddOverflow(total, value, &exact) || exact > kAmountLimit || exact < -kAmountLimit)
            tb.fits = false;
        total = AddYen(total, value);
    };
    for (const ChartAccount& account : chart.Accounts()) {
        const LedgerFigures f = ComputeLedgerFigures(month, account.name, account.colorCode);
        TrialBalanceLine line;
        line.account = account;
        line.carried = f.carriedBalance;
        line.debit = f.debitTotal;
        line.credit = f.creditTotal;
        line.balance = f.balance;
        line.cumulativeDebit = f.cumulativeDebit;
        line.cumulativeCredit = f.cumulativeCredit;
        tb.fits = tb.fits && f.fits;
        // A balance on its own side goes to that side's column; a negative
        // balance is on the other side.
        const bool creditSide = IsCreditBalance(account.colorCode);
        qint64& own = creditSide ? line.creditBalance : line.debitBalance;
        qint64& other = creditSide ? line.debitBalance : line.creditBalance;
        if (line.balance >= 0)
            own = line.balance;
        else
            other = -line.balance;

        sum(tb.total.debit, line.debit);
        sum(tb.total.credit, line.credit);
        sum(tb.total.debitBalance, line.debitBalance);
        sum(tb.total.creditBalance, line.creditBalance);
        sum(tb.total.cumulativeDebit, line.cumulativeDebit);
        sum(tb.total.cumulativeCredit, line.cumulativeCredit);
        tb.lines.push_back(line);
    }

    // What the ledgers leave out of the month's slips (as collectRows picks
    // them): an amount on a side that names no account, and every amount of a
    // slip that has no account on a whole side (no ledger reads such a slip).
    Amount debit, credit;
    const SlipFile& file = month.slips();
    for (const SlipRecord& slip : file.slips) {
        if (slip.end == SlipEnd::OtherDivision)
            continue;
        const bool inNoLedger = slip.debitSides == 0 || slip.creditSides == 0;
        tb.slipsInNoLedger += inNoLedger && !(slip.debitSum == Amount{} && slip.creditSum == Amount{});
        for (const SlipLineRecord& l : file.linesOf(slip)) {
            if (inNoLedger) {
                debit += l.debitValue;
                credit += l.creditValue;
                continue;
            }
            if (const auto a = UnbookedAmount(l.debitAccount, l.debitValue))
                debit += *a;
            if (const auto a = UnbookedAmount(l.creditAccount, l.creditValue))
                credit += *a;
        }
    }
    tb.unbookedDebit = debit.rounded();
    tb.unbookedCredit = credit.rounded();
    tb.fits = tb.fits && debit.fits && credit.fits;
    return tb;
}

} // namespace ledger
