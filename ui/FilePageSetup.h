#pragma once
// The menu command "用紙設定...": the page-setup dialog over the saved page
// setup (print/PrintSettings.h holds its text form and file).

#include <QString>

#include <functional>

class QPrinter;

namespace PrintSettings {

// Shows the page-setup dialog for a printer; true when the user confirmed.
using PageSetupDialogRunner = std::function<bool(QPrinter&)>;
// Opens the dialog on gPrintSettings; on confirmation stores the new setup in
// gPrintSettings and rewrites the file. Returns true when confirmed. The
// default runner is QPageSetupDialog.
bool FilePageSetup(const QString& basicPath, const PageSetupDialogRunner& runDialog = {});

} // namespace PrintSettings
