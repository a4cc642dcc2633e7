/*
 * Holds the ledger window's state without widgets and keeps the shown account's ledger built once.
 * setDataFolder forgets the months read and the ledger key, rereads the chart and signals. books
 * goes through the month cache and reports each unreadable file only once per session. showLedger
 * rebuilds only when the books pointer, account or colour code differ from the stored key.
 * showLedgerOnSide marks the totals as shown, which shownTotals needs before it formats anything.
 */
#include "LedgerSession.h"

#include <QDir>

namespace ledger {

LedgerSession::LedgerSession(QObject* parent) : QObject(parent) {}

void LedgerSession::setDataFolder(const QString& basicPath) {
    m_dataFolder = basicPath;
    m_months.clear();
    // A key without books never equals one that has books, so the next showLedger always rebuilds.
    m_ledgerKey = {};
    m_ledgerShown = false;
    reloadChart();
    emit dataFolderChanged();
}

void LedgerSession::reloadChart() {
    m_chart = m_dataFolder.isEmpty() ? Chart() : Chart(m_dataFolder);
}

void LedgerSession::setMonth(const std::optional<Month>& month) {
    // An equal month emits nothing, so listeners do not reload for the same pick.
    if (month == m_month)
        return;
    m_month = month;
    emit monthChanged();
}

QString LedgerSession::NoMonthLabel() {
    return QStringLiteral("XXXX年 11月現在");
}

QString LedgerSession::monthText() const {
    return m_month ? m_month->label() : NoMonthLabel();
}

void LedgerSession::setDivision(int index, const QString& name) {
    m_divisionIndex = index;
    m_divisionName = name;
}

std::shared_ptr<const ParsedMonth> LedgerSession::books(const QString& monthText, int divisionIndex,
                                                        const QString& divisionName) const {
    auto month = m_months.Month(m_dataFolder, monthText, divisionIndex, divisionName);
    for (const QString& file : month->unreadableFiles()) {
        if (m_reportedFiles.contains(file))
            continue;
        m_reportedFiles.insert(file);
        // books() is const, so emitting needs const_cast; m_reportedFiles is mutable so the
        // once-only record can still grow here.
        emit const_cast<LedgerSession*>(this)->booksProblem(
            UnreadableFileMessage(QDir::toNativeSeparators(file), LastReadProblem(file)));
    }
    return month;
}

const AccountLedger& LedgerSession::showLedger(const std::shared_ptr<const ParsedMonth>& books,
                                               const QString& accountName, qint64 colorCode) {
    // The books are the cache's: a file written again gives new books, and so a new ledger.
    const LedgerKey key{books, accountName, colorCode};
    // The books compare by pointer: a new ParsedMonth from the cache rebuilds the ledger even if
    // its content is equal.
    if (!(key == m_ledgerKey)) {
        m_ledger = BuildAccountLedger(*books, accountName, colorCode);
        m_ledgerKey = key;
    }
    return m_ledger;
}

const AccountLedger& LedgerSession::showLedger(const std::shared_ptr<const ParsedMonth>& books,
                                               const QString& accountName) {
    // For the same books and account, the ledger is kept whatever colour code built it; otherwise
    // it is rebuilt with the last colour code, which is 0 before any build.
    if (m_ledgerKey.books == books && m_ledgerKey.accountName == accountName)
        return m_ledger;
    return showLedger(books, accountName, m_ledgerKey.colorCode);
}

const AccountLedger& LedgerSession::showLedgerOnSide(qint64 colorCode) {
    // With no books in the key, the ledger is not rebuilt, but it is still marked shown.
    if (m_ledgerKey.books)
        showLedger(m_ledgerKey.books, m_ledgerKey.accountName, colorCode);
    m_ledgerShown = true;
    return m_ledger;
}

LedgerTotals LedgerSession::shownTotals() const {
    // Before showLedgerOnSide, or after clearShownLedger, all four labels are empty.
    if (!m_ledgerShown)
        return {};
    return {FormatYen(m_ledger.debitTotal), FormatYen(m_ledger.creditTotal),
            FormatYen(m_ledger.cumulativeDebit), FormatYen(m_ledger.cumulativeCredit)};
}

} // namespace ledger
