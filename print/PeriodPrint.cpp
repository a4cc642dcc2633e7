/*
 * Prints period ledgers through the shared report path. PeriodSlipPrint puts one ledger on the
 * current page, PrintPeriodLedgers chains many onto one canvas with each starting a new page, and
 * PrintPeriodLedgerToPrinter sends one ledger to a printer.
 */
#include "PeriodPrint.h"

#include "FunctionM.h"
#include "LayoutEngine.h"
#include "ReportPrint.h"

int PeriodSlipPrint(Canvas& g, const ledger::PeriodLedger& period) {
    if (period.rows.empty())
        return 0;
    return ReportPrint::Print(g, ledger::PeriodLedgerReport(period));
}

int PrintPeriodLedgers(const CanvasProvider& canvasProvider, int count, const PeriodLedgerSource& ledgerAt,
                       const PrintProgress& progress, std::vector<PeriodPages>* pages) {
    Canvas* g = nullptr;
    bool stopped = false;
    int printed = 0, pagesSoFar = 0;
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(i, count)) {
            stopped = true;
            break;
        }
        const ledger::PeriodLedger* period = ledgerAt(i);
        if (!period || period->rows.empty())
            continue;
        // The canvas is requested only when a ledger with rows is reached, so a job with nothing
        // to print never opens one. A null canvas stops the job.
        if (!g && !(g = canvasProvider())) {
            stopped = true;
            break;
        }
        // Each account begins on a sheet of its own; no sheet after the last.
        if (printed > 0)
            g->nextPage();
        const int taken = PeriodSlipPrint(*g, *period);
        if (taken == 0)
            continue;
        // firstPage counts from 1 across the whole job: ledgers of 3 and 2 pages give {1, 3} and
        // {4, 2}.
        if (pages)
            pages->push_back({pagesSoFar + 1, taken});
        pagesSoFar += taken;
        ++printed;
    }
    // The closing progress call is skipped when progress or the canvas stopped the job.
    if (progress && !stopped)
        progress(count, count);
    // The shared screen offsets are left at 0 after every run, whether it was stopped or finished.
    FunctionM::gScreenX = 0;
    FunctionM::gScreenY = 0;
    return printed;
}

bool PrintPeriodLedgerToPrinter(QPrinter& printer, const ledger::PeriodLedger& period) {
    // Nothing to print never opens the printer.
    if (period.rows.empty())
        return true;
    return PrintReportToPrinter(printer, ledger::PeriodLedgerReport(period));
}
