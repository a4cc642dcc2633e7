/*
 * Keeps the names of the page-style options and applies them. A printing run hands them to
 * SetPrintedPageStyle; a run that prints nothing refuses any of them.
 */
#include "Modes.h"

#include "CommandLineContext.h"
#include "PrintedModes.h"

namespace {

const QStringList& Names() {
    static const QStringList names{QStringLiteral("company"), QStringLiteral("company-latin"),
                                   QStringLiteral("page-numbers"), QStringLiteral("page-carry"),
                                   QStringLiteral("fill-page")};
    return names;
}

} // namespace

const QStringList& PageStyleOptionNames() {
    return Names();
}

void ApplyPageStyle(CommandLineContext& cx, bool printing) {
    QString given;
    // Keeps the first given name in the list's order, so with several options given the message
    // names that one.
    for (const QString& name : Names())
        if (cx.args.has(name) && given.isEmpty())
            given = name;
    if (!printing) {
        // A trial balance written as CSV has no page to put them on.
        if (!given.isEmpty())
            throw CommandLineError{kExitUsage, QStringLiteral("--%1 は --pdf と一緒に指定します").arg(given),
                                   true};
        return;
    }
    SetPrintedPageStyle(cx);
}
