#pragma once
// Program-wide state shared by the ledger window, the readers and printing.

#include "Table2D.h"
#include "Version.h"

#include <QString>

namespace Grobal {

// "総勘定元帳 " followed by the version text; set when the ledger window opens.
extern QString gVersionString;
// The saved page setup, in the text form of print/PrintSettings.
extern QString gPrintSettings;

// The project's version from CMake ("3.0.0"); the About box and the
// application's version show it.
inline constexpr const char* kVersionText = MOTOTYOU_VERSION_TEXT;
inline constexpr const char* kVersionDate = "2014/1/9";
// The first size of a table of an account's ledger rows: rows 0..2000 (it
// grows), fields 0..8.
inline constexpr int kRecordRows = 2000;
inline constexpr int kRecordFields = 8;

QString VersionString(); // "総勘定元帳 3.0.0"

} // namespace Grobal
