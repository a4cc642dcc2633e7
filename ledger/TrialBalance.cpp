#include "TrialBalance.h"

#include "FunctionM.h"

#include <QtNumeric>

namespace ledger {

std::optional<Amount> UnbookedAmount(BookText account, const Amount& value) {
    if (!account.empty() || value == Amount{})
        return std::nullopt;
    return value;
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

    // The slips the ledgers read (as collectRows picks them) with a side that
    // names no account.
    Amount debit, credit;
    const SlipFile& file = month.slips();
    for (const SlipRecord& slip : file.slips) {
        if (slip.end == SlipEnd::OtherDivision || slip.debitSides == 0 || slip.creditSides == 0)
            continue;
        for (const SlipLineRecord& l : file.linesOf(slip)) {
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
