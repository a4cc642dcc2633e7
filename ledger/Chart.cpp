/*
 * Reads the chart file once, through ReadKamoku, into 1-based name and colour tables with one cell
 * per button. Three views then read those tables. WalkChart gives the print order and stops at the
 * first unlabelled button. Accounts lists each name once. Find looks a button up by its name. Each
 * view scans column by column, rows 1 to 15 within a column, and skips "***" buttons.
 */
#include "Chart.h"

#include <QSet>

namespace ledger {

QString BadName() {
    return QStringLiteral("***");
}

std::vector<ChartAccount> WalkChart(const TextTable& names, const IntTable& colors, int colCount,
                                    int rowCount, const QString& badName) {
    std::vector<ChartAccount> accounts;
    if (colCount < 1 || rowCount < 1)
        return accounts;
    // A walk with 9 columns of 15 rows goes from (1,1) down to (1,15) and then on to (2,1).
    int c = 1, r = 1;
    while (c <= colCount) {
        const QString& name = names.at(c, r);
        if (name.isEmpty())
            break;
        if (name != badName)
            accounts.push_back({c, r, name, colors.at(c, r)});
        ++r;
        if (r == rowCount + 1) {
            r = 1;
            ++c;
        }
        // The bottom-right button is never an account.
        if (r == rowCount && c == colCount)
            break;
    }
    return accounts;
}

Chart::Chart(const QString& basicPath) {
    m_records = ReadKamoku(basicPath, kChartColumnsShown, kChartRowsShown, m_names, m_colors);
}

std::vector<ChartAccount> Chart::Walk() const {
    return WalkChart(m_names, m_colors, kChartColumnsShown, kChartRowsShown, BadName());
}

std::vector<ChartAccount> Chart::Accounts() const {
    std::vector<ChartAccount> accounts;
    QSet<QString> seen;
    // Unlike the walk, this scan passes over empty buttons and goes on to the end of the grid.
    for (int c = 1; c <= kChartColumnsShown; ++c)
        for (int r = 1; r <= kChartRowsShown; ++r) {
            const QString& name = m_names.at(c, r);
            if (name.isEmpty() || name == BadName() || seen.contains(name))
                continue;
            // The set keeps only a name's first button, in column order.
            seen.insert(name);
            accounts.push_back({c, r, name, m_colors.at(c, r)});
        }
    return accounts;
}

std::optional<ChartAccount> Chart::Find(const QString& name) const {
    if (name.isEmpty() || name == BadName())
        return std::nullopt;
    // When a name fills several buttons, the scan returns the first one in column order.
    for (int c = 1; c <= kChartColumnsShown; ++c)
        for (int r = 1; r <= kChartRowsShown; ++r)
            if (m_names.at(c, r) == name)
                return ChartAccount{c, r, name, m_colors.at(c, r)};
    return std::nullopt;
}

} // namespace ledger
