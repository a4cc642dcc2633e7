/*
 * Installs one Qt accessibility factory that maps the list, the account-button grid and the month
 * calendar to their interface classes; any other object gets nullptr, leaving it to other
 * factories.
 */
#include "ControlsAccessibility.h"

#include "CellButton.h"
#include "CellButtonAccessible.h"
#include "MonthCalendarClass.h"
#include "aList.h"
#include "aListAccessible.h"

#include <QAccessible>

namespace {

QAccessibleInterface* controlsFactory(const QString&, QObject* object) {
    if (auto* list = qobject_cast<aList*>(object))
        return new aListAccessible(list);
    if (auto* buttons = qobject_cast<CellButton*>(object))
        return new CellButtonAccessible(buttons);
    if (auto* calendar = qobject_cast<MonthCalendarClass*>(object))
        return new MonthCalendarAccessible(calendar);
    return nullptr;
}

} // namespace

void InstallControlsAccessibility() {
    // A function-local static is initialised exactly once, so repeated constructor calls install
    // the factory only the first time.
    static const bool installed = [] {
        QAccessible::installFactory(controlsFactory);
        return true;
    }();
    (void)installed;
}
