/*
 * Checks the --export format against its period arguments, then builds the whole export in memory
 * before anything is written. Only then are its parts written to the --out path, or to "-" when no
 * path is given. Argument faults are usage errors. Unreadable books, or an export with nothing to
 * write, give status 1 before the output is opened.
 */
#include "Modes.h"

#include "AccountClasses.h"
#include "CommandLineContext.h"
#include "Export.h"
#include "Month.h"

namespace {

// The hint flag goes to CommandLineError. It is on by default and off only for a refusal returned
// by the export itself.
[[noreturn]] void refuse(const QString& message, bool hint = true) {
    throw CommandLineError{kExitUsage, message, hint};
}

} // namespace

// The books for other programs: the hledger / ledger journal, 弥生's journal
// import format, or 弥生's opening balances. Everything is built first: a
// refusal or an unreadable books file writes nothing.
int RunExportMode(CommandLineContext& cx) {
    const QString format = cx.args.value(QStringLiteral("export"));
    const bool opening = format == QLatin1String("yayoi-opening");
    if (format != QLatin1String("hledger") && format != QLatin1String("yayoi") && !opening)
        refuse(QStringLiteral("--export には hledger, yayoi, yayoi-opening のいずれかを指定してください: %1")
                   .arg(format));
    // Together the two checks make --year required for yayoi-opening and not allowed for hledger
    // or yayoi.
    const bool byYear = cx.args.has(QStringLiteral("year"));
    if (opening && !byYear)
        refuse(QStringLiteral("--export yayoi-opening には --year を指定してください"));
    if (!opening && byYear)
        refuse(QStringLiteral(
                   "--export %1 には --from と --to を指定してください (--year は yayoi-opening のものです)")
                   .arg(format));

    const QString path =
        cx.args.has(QStringLiteral("out")) ? cx.args.value(QStringLiteral("out")) : QStringLiteral("-");
    ledger::ExportResult result;
    if (opening) {
        const QString yearText = cx.args.value(QStringLiteral("year"));
        const std::optional<int> year = ledger::ParseFiscalYear(yearText);
        if (!year)
            refuse(ledger::BadFiscalYearMessage(yearText));
        cx.checkOutputTarget(path);
        result = ledger::ExportYayoiOpening(cx.dataFolder(), cx.chart(), *year);
    } else {
        const ledger::Month from = cx.month(QStringLiteral("from")), to = cx.month(QStringLiteral("to"));
        // A start month after the end month, such as 2024-05 to 2024-04, is a usage error raised
        // before the target is checked.
        if (from > to)
            refuse(QStringLiteral("--from の月が --to の月より後です: %1 〜 %2")
                       .arg(from.argument(), to.argument()));
        cx.checkOutputTarget(path);
        // The accounts' types come from the 科目区分 in force (see --classes-export).
        const ledger::Classification classes =
            ledger::Classify(cx.chart().Accounts(), ledger::SavedClasses(cx.dataFolder()));
        result = format == QLatin1String("hledger")
                     ? ledger::ExportHledger(cx.dataFolder(), cx.chart(), from, to, {}, &classes)
                     : ledger::ExportYayoi(cx.dataFolder(), cx.chart(), from, to);
    }
    if (!result.refusal.isEmpty())
        refuse(result.refusal + QStringLiteral(" (何も書き出していません)"), false);
    StopIfChanged(result.unreadableFiles);
    // One unreadable file is enough to stop the export, even when the others were read.
    if (!result.unreadableFiles.isEmpty()) {
        ReportUnreadable(result.unreadableFiles);
        throw CommandLineError{kExitFailed, QStringLiteral("読めない帳簿があるため、何も書き出していません")};
    }
    // Books that give nothing to write make no file: an empty one would pass for an export.
    if (!result.nothing.isEmpty())
        throw CommandLineError{kExitFailed, result.nothing + QStringLiteral(" (何も書き出していません)")};
    for (const QString& note : result.notes)
        Complain(note);

    OutputFile out(path);
    bool written = out.open();
    // After the first failed part, written stays false and no further part is written. commit runs
    // only when every part went through.
    for (const QByteArray& part : result.parts)
        written = written && out.write(part);
    if (!written || !out.commit()) {
        // The error text is taken before cancel so that the message describes the failure itself.
        const QString error = out.errorString();
        out.cancel();
        throw CommandLineError{kExitFailed, WriteFailure(out, error)};
    }
    // An export that was written still gives status 1 when differences is set.
    return result.differences ? kExitFailed : kExitOk;
}
