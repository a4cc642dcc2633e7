#pragma once
#include <QString>

// mototyou --check --month YYYY-MM, or --check --from YYYY-MM --to YYYY-MM:
// the findings of the books check as UTF-8 CSV on standard output, month by
// month. Status 0 when there is none, 1 when there is at least one (or a
// books file could not be read), 2 on bad arguments.
int RunBooksCheck(const QString& basicPath, const QString& month, const QString& from, const QString& to);
