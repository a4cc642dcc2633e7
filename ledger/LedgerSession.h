#pragma once
// What the ledger window is looking at, without a widget: the data folder,
// the month, the division, the chart of accounts, the month's books (read
// once and kept while their files are unchanged) and the shown account's
// ledger. The ledger window, the month views, the print menu and the search
// read it and change it here; the widgets only show it.

#include "BooksMonth.h"
#include "Chart.h"
#include "Ledger.h"
#include "Month.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace ledger {

class LedgerSession : public QObject {
    Q_OBJECT

  public:
    explicit LedgerSession(QObject* parent = nullptr);

    // The data folder ("/" at the end; empty: no books open). Setting it
    // reads its chart of accounts anew and forgets the months read.
    const QString& dataFolder() const { return m_dataFolder; }
    void setDataFolder(const QString& basicPath);
    const Chart& chart() const { return m_chart; }
    // The chart read again (the window's buttons were filled from the file).
    void reloadChart();

    // The month shown; none until one is picked.
    const std::optional<Month>& month() const { return m_month; }
    void setMonth(const std::optional<Month>& month);
    // The month's label ("2014年04月現在"), or kNoMonthLabel before one is picked.
    QString monthText() const;
    static QString NoMonthLabel(); // "XXXX年 11月現在"

    // The division the ledgers are read for (0: all divisions).
    int divisionIndex() const { return m_divisionIndex; }
    const QString& divisionName() const { return m_divisionName; }
    void setDivision(int index, const QString& name);

    // A month's books for the session's division, from the cache. A file that
    // is there but cannot be read is told once (booksProblem), naming it.
    std::shared_ptr<const ParsedMonth> books(const QString& monthText) const {
        return books(monthText, m_divisionIndex, m_divisionName);
    }
    std::shared_ptr<const ParsedMonth> books(const QString& monthText, int divisionIndex,
                                             const QString& divisionName) const;
    std::shared_ptr<const ParsedMonth> currentBooks() const { return books(monthText()); }

    // The account whose name heads the ledger (it stays when the list is
    // emptied for another month); empty: none.
    const QString& shownAccount() const { return m_shownAccount; }
    void setShownAccount(const QString& name) { m_shownAccount = name; }
    // An account's ledger of the month's books, now the one on show: built
    // once, and kept while the books, the account and its side stay the same.
    const AccountLedger& showLedger(const std::shared_ptr<const ParsedMonth>& books,
                                    const QString& accountName, qint64 colorCode);
    // The same account's ledger on whichever side it was last built for (its
    // lines do not depend on the side); the books or the account changed, on
    // the last side.
    const AccountLedger& showLedger(const std::shared_ptr<const ParsedMonth>& books,
                                    const QString& accountName);
    // The ledger on show, on that side; without books, as it stands.
    const AccountLedger& showLedgerOnSide(qint64 colorCode);
    // The list emptied: no totals on show (the ledger built is kept for the next click).
    void clearShownLedger() { m_ledgerShown = false; }
    // True from showLedgerOnSide (the totals are on show) until the list is emptied.
    bool ledgerShown() const { return m_ledgerShown; }
    const AccountLedger& shownLedger() const { return m_ledger; }
    // The four totals as the window's labels show them; empty without a ledger.
    LedgerTotals shownTotals() const;

  signals:
    void dataFolderChanged();
    void monthChanged();
    void booksProblem(const QString& message);

  private:
    QString m_dataFolder;
    Chart m_chart;
    std::optional<Month> m_month;
    int m_divisionIndex = 0;
    QString m_divisionName;
    mutable MonthCache m_months;
    mutable QSet<QString> m_reportedFiles; // unreadable files already told
    QString m_shownAccount;
    bool m_ledgerShown = false;
    AccountLedger m_ledger;
    struct LedgerKey {
        std::shared_ptr<const ParsedMonth> books;
        QString accountName;
        qint64 colorCode = 0;
        bool operator==(const LedgerKey&) const = default;
    } m_ledgerKey;
};

} // namespace ledger
