/*
 * Puts 決算書 on paper through the shared report print path. StatementPaper chooses the report: the
 * 勘定式 form for the 貸借対照表, the look-driven report for any other kind. StatementPageSetup turns a
 * saved page setup into A4 in the statement's orientation. PrintStatementsToPdf puts several
 * statements into one PDF, switching the device's page layout before each later statement's first
 * sheet. PrintStatementToPrinter hands one statement to the printer path on the caller's setup.
 */
#include "StatementsPrint.h"

#include "PdfPainter.h"
#include "PrintJob.h"
#include "PrintSettings.h"
#include "ReportPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace {

// Goes through the saved text form, so each later sheet gets the same layout StatementPageSetup
// writes for the first.
QPageLayout statementLayout(ledger::StatementKind kind, const QString& savedSetup) {
    return PrintSettings::FromText(StatementPageSetup(kind, savedSetup)).layout;
}

} // namespace

ledger::Report StatementPaper(const ledger::Statement& statement, const ledger::StatementLook& look) {
    return statement.kind == ledger::StatementKind::BalanceSheet ? ledger::BalanceSheetAccountForm(statement)
                                                                 : ledger::StatementReport(statement, look);
}

QString StatementPageSetup(ledger::StatementKind kind, const QString& savedSetup) {
    PrintSettings::PageSetup setup = PrintSettings::FromText(savedSetup);
    // A saved setup that does not read as valid (an empty text, for one) leaves zero margins.
    const QMarginsF margins = setup.valid ? setup.layout.margins(QPageLayout::Millimeter) : QMarginsF();
    const QPageLayout::Orientation orientation =
        kind == ledger::StatementKind::BalanceSheet ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Paper and orientation are replaced whole; the margins are set afterwards, so they are
    // measured against A4 in this orientation.
    setup.layout = QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(), QPageLayout::Millimeter);
    // Margins the sheet cannot hold are left out rather than refused.
    setup.layout.setMargins(margins);
    setup.valid = true;
    return PrintSettings::ToText(setup);
}

bool PrintStatementsToPdf(const QString& file, const std::vector<const ledger::Statement*>& statements,
                          const QString& savedSetup, const ledger::StatementLook& look, QString* error) {
    // With no statements, nothing is written, false is returned and error is left as it was.
    if (statements.empty())
        return false;
    const ledger::Report first = StatementPaper(*statements.front(), look);
    QString title = ReportDocumentName(first);
    // A single statement keeps its report's own name; two or more take 決算書 with the first
    // statement's period.
    if (statements.size() > 1)
        title = QStringLiteral("決算書 %1").arg(first.periodText);
    return WritePdf(
        file, title, StatementPageSetup(statements.front()->kind, savedSetup),
        [&](QPagedPaintDevice& device, int resolution, const QRectF&) {
            PdfPainter painter;
            if (!painter.begin(&device))
                return false;
            for (size_t i = 0; i < statements.size(); ++i) {
                if (i > 0) {
                    // The next statement on a sheet of its own orientation.
                    device.setPageLayout(statementLayout(statements[i]->kind, savedSetup));
                    device.newPage();
                }
                // Read after the layout change, so a landscape sheet gets its own printable area
                // rather than the area WritePdf passed for the first setup.
                const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
                PaintReportPages(painter, device, resolution, area, StatementPaper(*statements[i], look));
            }
            painter.end();
            return true;
        },
        error);
}

bool PrintStatementToPrinter(QPrinter& printer, const ledger::Statement& statement,
                             const ledger::StatementLook& look) {
    return PrintReportToPrinter(printer, StatementPaper(statement, look));
}
