/*
 * Writes the chart's named accounts through TextOutput and returns success once the output is
 * finished.
 */
#include "Modes.h"

#include "CommandLineContext.h"
#include "LedgerCsv.h"

// The chart as CSV lines "column,row,name,colour code", column by column.
int RunAccountsMode(CommandLineContext& cx) {
    const ledger::Chart& chart = cx.chart();
    TextOutput out(cx);
    // Positions start at 1 in both directions. A cell with an empty name is skipped, and only the
    // name goes through CsvField.
    for (int c = 1; c <= ledger::kChartColumnsShown; ++c)
        for (int r = 1; r <= ledger::kChartRowsShown; ++r)
            if (!chart.names().at(c, r).isEmpty())
                out.write(QStringLiteral("%1,%2,%3,%4\n")
                              .arg(c)
                              .arg(r)
                              .arg(ledger::CsvField(chart.names().at(c, r)))
                              .arg(chart.colors().at(c, r)));
    out.finish();
    return kExitOk;
}
