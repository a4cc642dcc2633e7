#pragma once
// The demo company's books: a pottery workshop's chart of accounts and twelve
// months of transfer slips from April, with consistent carried-forward files.

#include <QString>

namespace demo {

struct Options {
    int fiscalYear = 2014;      // the year of the first April
    int bigMonthLines = 0;      // > 0: April holds about this many slip lines
    int monthLines = 0;         // > 0: every month (but a big April) holds about this many
    bool everyMonthBig = false; // every month, not April only, holds bigMonthLines lines
    unsigned seed = 20140409;
};

// Writes the chart, the slips and the carried-forward files under basicPath
// (ending with "/"). Returns the number of slip lines written.
int WriteDemoBooks(const QString& basicPath, const Options& options);

} // namespace demo
