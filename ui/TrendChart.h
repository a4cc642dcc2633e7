#pragma once
// The picture under the 月次推移表: one account's twelve months as Qt's
// charts draw them — bars for 発生額, a line for 残高 — with the months as
// the grid heads them and yen with separators on the axis. The window's view
// and the printed chart pages are filled by the same function.

#include "Trend.h"

#include <vector>

class QChart;

// Fills the chart (replacing what it held) with the line's twelve figures in
// the form; a null line leaves it empty with a word to choose an account.
void ShowTrendOnChart(QChart& chart, const ledger::Trend& trend, const ledger::TrendLine* line,
                      ledger::TrendForm form);
// The figures the chart draws, April first: a bar's height or a point's value.
std::vector<qint64> ChartFigures(const QChart& chart);
