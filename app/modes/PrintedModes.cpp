/*
 * Carries out the printing side of the command-line modes: reading the saved page setup, setting
 * the page style from the options, and printing each kind of report into a PDF. Each print
 * function installs the font substitutions and passes the page setup read from the data folder. A
 * failed print is turned by pdfNotWritten into a CommandLineError with the failed exit status. On
 * success, the function says on standard error what was printed and where.
 */
#include "PrintedModes.h"

#include "Canvas.h"
#include "CommandLineContext.h"
#include "PageStyle.h"
#include "PrintSettings.h"
#include "ReportPrint.h"
#include "StatementsPrint.h"
#include "TrendPrint.h"
#include "TrialBalancePrint.h"
#include "UserSettings.h"

namespace {

[[noreturn]] void pdfNotWritten(const QString& pdf, const QString& error) {
    throw CommandLineError{kExitFailed,
                           QStringLiteral("PDF を書き出せませんでした: %1 (%2)").arg(pdf, error)};
}

} // namespace

QString CommandLineContext::pageSetup() {
    QString settings, problem;
    // A problem with the saved setup is said on standard error without stopping the run; settings
    // is returned as Load left it.
    PrintSettings::Load(dataFolder(), settings, &problem);
    if (!problem.isEmpty())
        Complain(problem);
    return settings;
}

void SetPrintedPageStyle(CommandLineContext& cx) {
    // The company kept for this data folder, unless the command line names one.
    PageStyle::Style style;
    // A problem with the user's settings is said, but the run goes on with the saved company.
    if (const QString problem = UserSettings::Problem(); !problem.isEmpty())
        Complain(problem);
    style.company = PageStyle::SavedCompany(cx.dataFolder());
    if (cx.args.has(QStringLiteral("company"))) {
        const QString name = PageStyle::Cleaned(cx.args.value(QStringLiteral("company")));
        if (name.isEmpty())
            throw CommandLineError{kExitUsage, QStringLiteral("--company の会社名が空です"), true};
        style.company.name = name;
        // Another company's pages never carry the kept company's Latin name.
        style.company.latin.clear();
    }
    // Applied after --company, so --company-latin can give the newly named company its Latin name;
    // the cleaned value may be empty.
    if (cx.args.has(QStringLiteral("company-latin")))
        style.company.latin = PageStyle::Cleaned(cx.args.value(QStringLiteral("company-latin")));
    // The page options are the command line's alone: a script's output does
    // not change with what was last chosen in the print dialog.
    style.options.pageNumbers = cx.args.has(QStringLiteral("page-numbers"));
    style.options.pageCarry = cx.args.has(QStringLiteral("page-carry"));
    style.options.fillPage = cx.args.has(QStringLiteral("fill-page"));
    PageStyle::SetCurrent(style);
}

void PrintTrialBalancePdf(CommandLineContext& cx, const QString& pdf, const ledger::TrialBalance& balance,
                          const QString& monthText) {
    cx.checkOutputTarget(pdf);
    InstallFontSubstitutions();
    QString error;
    if (!PrintTrialBalanceToPdf(pdf, balance, monthText, cx.pageSetup(), &error))
        pdfNotWritten(pdf, error);
    Complain(QStringLiteral("%1を印刷しました: %2").arg(TrialBalancePrint::Title(), pdf));
}

void PrintTrendPdf(CommandLineContext& cx, const QString& pdf, const ledger::Trend& trend,
                   ledger::TrendForm form) {
    InstallFontSubstitutions();
    QString error;
    // The trend pages use TrendPageSetup of the saved setup, and charts are drawn only for the
    // lines that LinesWithMovement picks.
    if (!PrintTrendToPdf(pdf, trend, form, LinesWithMovement(trend), TrendPageSetup(cx.pageSetup()), &error))
        pdfNotWritten(pdf, error);
    Complain(QStringLiteral("%1を印刷しました: %2").arg(ledger::TrendTitle(form), pdf));
}

void PrintJournalPdf(CommandLineContext& cx, const QString& pdf, const ledger::Report& journal) {
    InstallFontSubstitutions();
    QString error;
    if (!PrintReportToPdf(pdf, journal, cx.pageSetup(), &error))
        pdfNotWritten(pdf, error);
    Complain(QStringLiteral("%1を印刷しました: %2").arg(journal.title, pdf));
}

void PrintStatementPdf(CommandLineContext& cx, const QString& pdf, const ledger::Statement& statement) {
    InstallFontSubstitutions();
    QString error;
    // A one-element list, since the statement printer takes several statements and here there is
    // just this one.
    if (!PrintStatementsToPdf(pdf, {&statement}, cx.pageSetup(), {}, &error))
        pdfNotWritten(pdf, error);
    Complain(QStringLiteral("%1を印刷しました: %2").arg(ledger::StatementTitle(statement.kind), pdf));
}
