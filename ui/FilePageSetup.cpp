/*
 * Runs a page setup dialog on a printer set from the global print settings. Only when it is
 * confirmed does it store the result globally and save it for basicPath. A runDialog hook replaces
 * the standard dialog.
 */
#include "FilePageSetup.h"

#include "Grobal.h"
#include "PrintSettings.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace PrintSettings {

bool FilePageSetup(const QString& basicPath, const PageSetupDialogRunner& runDialog) {
    QPrinter printer;
    ApplyToPrinter(printer, Grobal::gPrintSettings);
    const bool confirmed =
        runDialog ? runDialog(printer) : QPageSetupDialog(&printer, nullptr).exec() == QDialog::Accepted;
    if (!confirmed)
        return false;
    Grobal::gPrintSettings = FromPrinter(printer);
    Save(basicPath, Grobal::gPrintSettings);
    return true;
}

} // namespace PrintSettings
