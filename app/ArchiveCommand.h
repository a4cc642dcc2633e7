#pragma once
// mototyou [--data DIR] --archive DIR --year YYYY [--force] [--encoding E]

#include <QString>

// Writes the fiscal year's archive, a progress line per account on standard
// error. Returns the exit status: 0 written; 2 refused (bad arguments, the
// folder exists without --force, a text CP932 cannot hold, no books); 1 when
// writing failed. Needs a QGuiApplication.
int RunArchive(const QString& basicPath, const QString& folder, const QString& year, bool force,
               const QString& encoding);
