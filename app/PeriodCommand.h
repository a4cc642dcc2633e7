#pragma once
// mototyou [--data DIR] --from YYYY-MM --to YYYY-MM --account NAME --csv [--encoding E]

#include <QString>

struct PeriodArguments {
    QString from, to, account, encoding;
    bool csv = false;
    bool monthGiven = false; // --month as well: the two cannot be combined
};

// Prints the account's period ledger as CSV on standard output. Returns the
// exit status: 0, or 2 after a Japanese message on standard error (a malformed
// or refused period, an unknown account, a bad encoding).
int RunPeriodLedger(const QString& basicPath, const PeriodArguments& arguments);
