#pragma once
// The chart of accounts as the ledger window's buttons hold it: 9 columns of
// 15 buttons, filled column by column in file order, the bottom-right button
// never filled. A button labelled "***" is not an account. The window, the
// command line, the print walk and every view take their accounts from here.

#include "Ledger.h"

#include <optional>
#include <vector>

namespace ledger {

inline constexpr int kChartColumnsShown = 9; // the window's button grid
inline constexpr int kChartRowsShown = 15;
QString BadName(); // "***"

struct ChartAccount {
    int column = 0; // button, from 1
    int row = 0;
    QString name;
    qint64 colorCode = 0;
    bool operator==(const ChartAccount&) const = default;
};

// The buttons a print walk visits, in order: column by column from the first
// button, stopping at the first button without a label and before the
// bottom-right one; "***" buttons are passed over.
std::vector<ChartAccount> WalkChart(const TextTable& names, const IntTable& colors, int colCount,
                                    int rowCount, const QString& badName);

class Chart {
  public:
    Chart() = default;
    // Reads "設定/勘定科目" of the data folder into the 9 x 15 buttons.
    explicit Chart(const QString& basicPath);

    const TextTable& names() const { return m_names; }
    const IntTable& colors() const { return m_colors; }
    // Records read from the file (0: no chart, or an empty one).
    int recordCount() const { return m_records; }

    // The print walk's accounts (see WalkChart).
    std::vector<ChartAccount> Walk() const;
    // Every filled button that is an account, in chart order, a name that
    // fills several buttons once, at its first button.
    std::vector<ChartAccount> Accounts() const;
    // The first button with that name; nothing for "***", the empty name or
    // a name no button holds.
    std::optional<ChartAccount> Find(const QString& name) const;

  private:
    TextTable m_names{kChartColumns, kChartRows};
    IntTable m_colors{kChartColumns, kChartRows};
    int m_records = 0;
};

} // namespace ledger
