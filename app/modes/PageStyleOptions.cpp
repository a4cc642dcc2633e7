#include "Modes.h"

#include "CommandLineContext.h"
#include "PageStyle.h"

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
    // The company kept for this data folder, unless the command line names one.
    PageStyle::Style style;
    style.company = PageStyle::SavedCompany(cx.dataFolder());
    if (cx.args.has(QStringLiteral("company"))) {
        const QString name = PageStyle::Cleaned(cx.args.value(QStringLiteral("company")));
        if (name.isEmpty())
            throw CommandLineError{kExitUsage, QStringLiteral("--company の会社名が空です"), true};
        style.company.name = name;
    }
    if (cx.args.has(QStringLiteral("company-latin")))
        style.company.latin = PageStyle::Cleaned(cx.args.value(QStringLiteral("company-latin")));
    // The page options are the command line's alone: a script's output does
    // not change with what was last chosen in the print dialog.
    style.options.pageNumbers = cx.args.has(QStringLiteral("page-numbers"));
    style.options.pageCarry = cx.args.has(QStringLiteral("page-carry"));
    style.options.fillPage = cx.args.has(QStringLiteral("fill-page"));
    PageStyle::SetCurrent(style);
}
