#include "TrendPrint.h"

#include "PageStyle.h"
#include "PdfPainter.h"
#include "PrintJob.h"
#include "PrintSettings.h"
#include "ReportPrint.h"
#include "TrendChart.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace {

// One account's chart drawn into `body` (page units) by the painter.
void paintChart(QPainter& painter, const QRectF& body, const ledger::Trend& trend,
                const ledger::TrendLine& line, ledger::TrendForm form) {
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), body.size()));
    chart->setBackgroundVisible(false);
    ShowTrendOnChart(*chart, trend, &line, form);
    // The title and the axes are placed by the chart's layout, which a window
    // runs from its event loop: on paper it runs now.
    chart->layout()->invalidate();
    chart->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), body.size()));
    scene.render(&painter, body, scene.sceneRect());
}

bool paintTrend(QPagedPaintDevice& device, int resolution, const QRectF& area, const ledger::Trend& trend,
                ledger::TrendForm form, const std::vector<size_t>& chartLines) {
    PdfPainter painter;
    if (!painter.begin(&device))
        return false;
    const ledger::Report report = ledger::TrendReport(trend, form);
    std::vector<size_t> charts;
    for (const size_t i : chartLines)
        if (i < trend.lines.size())
            charts.push_back(i);
    // The table's pages and the charts' are numbered as one document.
    PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
    const PageStyle::Numbering kept = numbering;
    const bool numbered = PageStyle::Current().options.pageNumbers && !kept.byJob;
    int pagesBefore = 0; // of the chart about to be printed
    if (numbered) {
        pagesBefore = CountReportPages(painter, device, resolution, area, report);
        numbering = {0, pagesBefore + static_cast<int>(charts.size()), true};
    }
    PaintReportPages(painter, device, resolution, area, report);
    for (const size_t i : charts) {
        device.newPage();
        // The frame lays out the table's first page: its number is offset + 1.
        if (numbered)
            numbering.offset = pagesBefore++;
        PaintReportFrame(painter, device, resolution, area, report,
                         [&](const QRectF& body) { paintChart(painter, body, trend, trend.lines[i], form); });
    }
    numbering = kept;
    painter.end();
    return true;
}

} // namespace

std::vector<size_t> LinesWithMovement(const ledger::Trend& trend) {
    std::vector<size_t> out;
    for (size_t i = 0; i < trend.lines.size(); ++i)
        if (trend.lines[i].moved)
            out.push_back(i);
    return out;
}

QString TrendPageSetup(const QString& savedSetup) {
    PrintSettings::PageSetup setup = PrintSettings::FromText(savedSetup);
    const QMarginsF margins = setup.valid ? setup.layout.margins(QPageLayout::Millimeter) : QMarginsF();
    setup.layout =
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter);
    // Margins a landscape sheet cannot hold are left out rather than refused.
    setup.layout.setMargins(margins);
    setup.valid = true;
    return PrintSettings::ToText(setup);
}

bool PrintTrendToPrinter(QPrinter& printer, const ledger::Trend& trend, ledger::TrendForm form,
                         const std::vector<size_t>& chartLines) {
    return paintTrend(printer, printer.resolution(), printer.pageLayout().paintRect(QPageLayout::Point),
                      trend, form, chartLines);
}

bool PrintTrendToPdf(const QString& file, const ledger::Trend& trend, ledger::TrendForm form,
                     const std::vector<size_t>& chartLines, const QString& printSettings, QString* error) {
    return WritePdf(
        file, ledger::TrendTitle(form), printSettings,
        [&](QPagedPaintDevice& device, int resolution, const QRectF& area) {
            return paintTrend(device, resolution, area, trend, form, chartLines);
        },
        error);
}
