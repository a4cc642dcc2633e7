// 仕訳帳 on the command line: CSV on standard output, or printed into a PDF.
#include "Modes.h"

#include "CommandLineContext.h"
#include "Journal.h"
#include "PrintedModes.h"

int RunJournalMode(CommandLineContext& cx) {
    const ledger::Month first = cx.month(QStringLiteral("from"));
    const ledger::Month last = cx.month(QStringLiteral("to"));
    if (first > last)
        throw CommandLineError{
            kExitUsage,
            QStringLiteral("--from の月が --to の月より後です: %1 %2")
                .arg(cx.args.value(QStringLiteral("from")), cx.args.value(QStringLiteral("to"))),
            true};
    const QString pdf = cx.args.value(QStringLiteral("pdf"));
    // The encoding is a CSV's: a printed journal has none to choose.
    if (!pdf.isEmpty() && cx.args.has(QStringLiteral("encoding")))
        throw CommandLineError{
            kExitUsage,
            QStringLiteral("--encoding は --journal --pdf と一緒には使えません (CSV の文字コードです)"),
            true};
    if (!pdf.isEmpty())
        cx.checkOutputTarget(pdf);
    ledger::SearchResult lines;
    if (pdf.isEmpty()) {
        // Written a month at a time: a year of big months is never held whole.
        TextOutput out(cx);
        lines = ledger::WriteJournalCsv(
            cx.dataFolder(), first, last, [&out](const QString& line) { out.write(line); },
            StoppingIfChanged());
        out.finish();
    } else {
        PrintJournalPdf(cx, pdf,
                        ledger::ReadJournalReport(cx.dataFolder(), first, last, StoppingIfChanged(), &lines));
    }
    // The months whose slips could not be read are missing from it.
    return ReportUnreadable(lines.unreadableFiles);
}
