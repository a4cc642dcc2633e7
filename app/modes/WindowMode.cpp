#include "Modes.h"

#include "Canvas.h"
#include "CommandLineContext.h"
#include "Mototyou.h"

#include <QApplication>
#include <QFileInfo>

// The ledger window on the application that WindowApplication made. With
// --month it opens on that month without the month picker, and with
// --account on that account's ledger, as if its button had been clicked.
int RunWindowMode(CommandLineContext& cx) {
    const QString account = cx.args.value(QStringLiteral("account"));
    QString month;
    if (cx.args.has(QStringLiteral("month")))
        month = cx.monthLabel();
    else if (!account.isEmpty())
        throw CommandLineError{kExitUsage, QStringLiteral("--account には --month が必要です"), true};
    // A --data folder that does not exist is said in the window, which asks
    // for the folder (from a launcher a message on standard error is never
    // seen); without --data the window chooses its folder itself.
    const QString data = cx.args.value(QStringLiteral("data"));
    const bool dataThere = !cx.args.has(QStringLiteral("data")) || QFileInfo(data).isDir();
    if (!account.isEmpty() && dataThere)
        cx.accountColor(account); // an unknown account is refused before the window opens

    Mototyou window(!cx.args.has(QStringLiteral("data")) ? QString() : dataThere ? cx.dataFolder() : data);
    window.pickMonthAtOpening = month.isEmpty();
    window.show();
    window.Event_Opening();
    if (!month.isEmpty())
        window.ShowLedgerOf(month, account);
    return QApplication::exec();
}
