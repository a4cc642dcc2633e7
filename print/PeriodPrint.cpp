#include "PeriodPrint.h"

#include "FunctionM.h"
#include "LayoutEngine.h"

#include <QStringList>

namespace PrintJob {
QString PeriodMonthTotalLabel() {
    return QStringLiteral("　　　　　　　　月　　計");
}
QString PeriodCumulativeLabel() {
    return QStringLiteral("　　　　　　　　累　　計");
}
} // namespace PrintJob

namespace {

QString cell(const ledger::PeriodLedger& period, int row, int col) {
    return FunctionM::TrimSpaces(period.Cell.at(row, col));
}

} // namespace

int PeriodSlipPrint(Canvas& g, const ledger::PeriodLedger& period) {
    using namespace FunctionM;
    using ledger::PeriodRowKind;
    PrintJob::OpenLedgerTable(g, 0, 0);
    const QString tab = QStringLiteral("\t");
    for (int k = 1; k <= period.Cell.usedRows(); ++k) {
        QStringList row;
        switch (period.kind(k)) {
        case PeriodRowKind::CarriedForward:
        case PeriodRowKind::Line:
            row = QStringList{cell(period, k, ledger::kPeriodDate),
                              PrintJob::SetKamoku(cell(period, k, ledger::kPeriodContra)),
                              cell(period, k, ledger::kPeriodDescription),
                              cell(period, k, ledger::kPeriodText2),
                              cell(period, k, ledger::kPeriodDebit),
                              cell(period, k, ledger::kPeriodCredit),
                              cell(period, k, ledger::kPeriodBalance)};
            break;
        case PeriodRowKind::MonthTotal:
        case PeriodRowKind::Cumulative:
            // The totals stand under a rule, as the month ledger's do.
            PrintJob::RuleUnderLine(g, lPageLineNumber[1]);
            row = QStringList{{},
                              {},
                              period.kind(k) == PeriodRowKind::MonthTotal ? PrintJob::PeriodMonthTotalLabel()
                                                                          : PrintJob::PeriodCumulativeLabel(),
                              {},
                              cell(period, k, ledger::kPeriodDebit),
                              cell(period, k, ledger::kPeriodCredit),
                              {}};
            break;
        }
        AddPrint(g, row.join(tab));
        // The first row of every page brings the page's header.
        if (lPageLineNumber[1] == 2)
            PrintJob::HeaderFooterPrint(g, period.account, period.label);
    }
    if (lPageLineNumber[1] == 1)
        return 0;
    ListPrint(g, lPageLineNumber[1]);
    return static_cast<int>(lPageLineNumber[0]);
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
        if (!period || period->Cell.usedRows() < 1)
            continue;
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
        if (pages)
            pages->push_back({pagesSoFar + 1, taken});
        pagesSoFar += taken;
        ++printed;
    }
    if (progress && !stopped)
        progress(count, count);
    FunctionM::gScreenX = 0;
    FunctionM::gScreenY = 0;
    return printed;
}

bool PrintPeriodLedgerToPrinter(QPrinter& printer, const ledger::PeriodLedger& period) {
    return RunOnPrinter(printer, [&](const CanvasProvider& canvas) {
        return PrintPeriodLedgers(canvas, 1, [&](int) { return &period; });
    });
}
