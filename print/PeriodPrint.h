#pragma once
// The period ledger on paper: its report through the one print path of every
// report — the month ledger's table, header and footer, with the period in the
// header ("2014年04月〜2015年03月") and, after each month's lines, its 月計 and
// 累計 rows each under a rule as the month ledger's totals have.

#include "PeriodLedger.h"
#include "PrintJob.h"

#include <functional>
#include <vector>

class QPrinter;

namespace PrintJob {
// Labels of a month's 月計 and 累計 rows as the page prints them.
inline QString PeriodMonthTotalLabel(int month) {
    return ledger::PeriodMonthTotalPaperText(month);
}
inline QString PeriodCumulativeLabel(int month) {
    return ledger::PeriodCumulativePaperText(month);
}
} // namespace PrintJob

// One period ledger as one table from the current page; a page break inside
// it starts the next page's header. Returns the pages it took (0: nothing drawn).
int PeriodSlipPrint(Canvas& g, const ledger::PeriodLedger& period);

// Where each printed ledger begins and how many pages it takes.
struct PeriodPages {
    int firstPage = 0; // from 1
    int pages = 0;
};

// Prints `count` ledgers one after another, each from a new page. ledgerAt(i)
// gives the i-th ledger (kept by the caller until the next call), or nullptr
// to pass it over. progress is asked
// before each ledger (false stops the job there) and once at the end. The
// canvas is asked for only before the first ledger that prints. pages (when
// given) receives one entry per printed ledger. Returns the ledgers printed.
using PeriodLedgerSource = std::function<const ledger::PeriodLedger*(int index)>;
int PrintPeriodLedgers(const CanvasProvider& canvas, int count, const PeriodLedgerSource& ledgerAt,
                       const PrintProgress& progress = {}, std::vector<PeriodPages>* pages = nullptr);

// One ledger on a printer set up by the caller (units and page fit as the month print).
bool PrintPeriodLedgerToPrinter(QPrinter& printer, const ledger::PeriodLedger& period);
