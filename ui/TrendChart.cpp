#include "TrendChart.h"

#include "Canvas.h"
#include "LayoutEngine.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBar(70, 120, 180);
const QColor kLine(200, 90, 40);

// Pixel sizes: the same chart goes on screen and, through a painter in page
// units, on paper.
QFont chartFont(double size, bool bold = false) {
    return ResolveFont(QStringLiteral("System"), size, bold);
}

} // namespace

void ShowTrendOnChart(QChart& chart, const ledger::Trend& trend, const ledger::TrendLine* line,
                      ledger::TrendForm form) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    chart.legend()->hide();
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.setBackgroundRoundness(0);
    chart.setTitleFont(chartFont(16, true));
    // Yen with separators on the axis, whatever the desktop's language.
    chart.setLocalizeNumbers(true);
    chart.setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    const bool balances = form == ledger::TrendForm::Balance;
    if (!line) {
        chart.setTitle(QStringLiteral("科目を選ぶとその科目の%1をグラフで表示します")
                           .arg(balances ? QStringLiteral("残高") : QStringLiteral("発生額")));
        return;
    }
    // The chart's title is rich text: the account's name from the books is
    // put in as the text it is, a control character in it as a space.
    chart.setTitle(
        QStringLiteral("%1　%2").arg(FunctionM::PrintedText(line->account.name).toHtmlEscaped(),
                                     balances ? QStringLiteral("残高") : QStringLiteral("発生額")));

    const std::array<qint64, ledger::kTrendMonths> figures = ledger::TrendFigures(*line, form);
    QStringList months;
    for (const ledger::Month& m : trend.months)
        months << ledger::TrendMonthHeading(m);
    auto* categories = new QBarCategoryAxis;
    categories->append(months);
    categories->setLabelsFont(chartFont(12));
    auto* values = new QValueAxis;
    // "%d" loses its labels when the numbers are localized; "%.0f" keeps them.
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setLabelsFont(chartFont(12));
    const auto [low, high] = std::minmax_element(figures.begin(), figures.end());
    // Zero is always on the axis, so that a bar's length is its amount.
    const double bottom = std::min<double>(0, static_cast<double>(*low));
    const double top = std::max<double>(0, static_cast<double>(*high));
    values->setRange(bottom, top > bottom ? top : bottom + 1);
    values->applyNiceNumbers();
    chart.addAxis(categories, Qt::AlignBottom);
    chart.addAxis(values, Qt::AlignLeft);

    if (balances) {
        auto* series = new QLineSeries;
        QPen pen(kLine);
        pen.setWidthF(2.5);
        series->setPen(pen);
        series->setPointsVisible(true);
        for (int i = 0; i < ledger::kTrendMonths; ++i)
            series->append(i, static_cast<double>(figures[static_cast<size_t>(i)]));
        chart.addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
    } else {
        auto* set = new QBarSet(QStringLiteral("発生額"));
        set->setColor(kBar);
        set->setBorderColor(kBar.darker(130));
        for (const qint64 v : figures)
            *set << static_cast<double>(v);
        auto* series = new QBarSeries;
        series->append(set);
        series->setBarWidth(0.6);
        chart.addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
    }
}

std::vector<qint64> ChartFigures(const QChart& chart) {
    std::vector<qint64> out;
    for (QAbstractSeries* s : chart.series()) {
        if (const auto* bars = qobject_cast<QBarSeries*>(s)) {
            for (const QBarSet* set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                    out.push_back(std::llround(set->at(i)));
        } else if (const auto* points = qobject_cast<QLineSeries*>(s)) {
            for (const QPointF& p : points->points())
                out.push_back(std::llround(p.y()));
        }
    }
    return out;
}
