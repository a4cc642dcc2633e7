#pragma once
// 検索: the search window over the slip lines of any months. 期間, 金額,
// 科目 and 摘要 make the query; 検索 runs it off the window's thread (a
// progress bar and 中止 show when it takes a while). The hits are the search's
// report in a report window: the grid in the ledger list's look, the 合計 of
// the listed amounts in the band under it, their number and sums beside;
// a double-click opens the slip, 元帳へ shows the hit in the ledger window,
// CSV保存... writes the hits as the command line prints them, 閉じる, Esc and
// Ctrl+W put the window away.

#include "BooksMonth.h"
#include "Ledger.h"
#include "ReportWindow.h"
#include "Search.h"
#include "TypedDateEdit.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QThread;

class SearchWindow : public ReportWindow {
    Q_OBJECT

  public:
    // basicPath: the data folder (ending with "/"); monthText: the ledger
    // window's month ("2014年04月現在"), the period's default.
    SearchWindow(const QString& basicPath, const QString& monthText, QWidget* parent = nullptr);
    // A running search is stopped and waited for.
    ~SearchWindow() override;

    // 元帳へ: shows the account's ledger of the month with the slip line
    // marked; false when it could not.
    std::function<bool(const QString& monthText, const QString& account, ledger::SlipRef line)> showInLedger;
    // Reads a month for the search (off the window's thread). By default the
    // window's own month cache, which keeps months between searches.
    std::function<std::shared_ptr<const ledger::ParsedMonth>(const QString& basicPath,
                                                             const QString& monthText)>
        loadMonth;
    // The progress bar and 中止 show once a search has run this long.
    int progressDelayMs = 300;

    TypedDateEdit* FromDate; // a date typed over the field is taken whole, or refused in red
    TypedDateEdit* ToDate;
    QLineEdit* MinAmount;
    QLineEdit* MaxAmount;
    QComboBox* AccountList; // すべて, then the chart's accounts
    QLineEdit* TextField;   // words separated by spaces; all must match
    QPushButton* SearchButton;
    QPushButton* CancelButton;
    QProgressBar* Progress;
    QLabel* Message; // the number of hits, or what is wrong with the query
    QLabel* DebitSum;
    QLabel* CreditSum;
    ViewList* ResultList;        // the report's grid: hit i on row i + 1
    QScrollBar* ResultScrollBar; // its scroll bar
    QPushButton* LedgerButton;

    // 検索: false when the query is not valid (the reason shows in Message)
    // or a search is already running.
    bool StartSearch();
    // 中止.
    void CancelSearch();
    // The last search run again on the books as they are now, at the same place.
    void ReloadBooks() override;
    bool isSearching() const { return m_worker != nullptr; }
    const ledger::SearchResult& Result() const { return *m_result; }

    // The hit on the marked line (from 0), or -1.
    int MarkedHit() const;
    // The hit shown on the grid's row (from 1), or -1.
    int HitAtRow(qint64 row) const;
    // Opens the hit's slip.
    QWidget* OpenSlip(int hit);
    // 元帳へ for the hit: the searched account when the line has it,
    // otherwise its debit account, otherwise its credit account.
    bool ShowHitInLedger(int hit);
    // Writes the hits as CSV (UTF-8 with a byte-order mark, for spreadsheets).
    bool SaveCsv(const QString& path);
    // Why the last SaveCsv failed, in the program's words.
    QString SaveCsvProblem() const { return m_saveProblem; }

  signals:
    void searchFinished();

  protected:
    QString SuggestedCsvName() const override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void RunSearch(const ledger::SearchQuery& query);
    // A query that cannot be searched: the old hits go and the reason shows in red.
    void RefuseQuery(const QString& problem);
    void SayProblem(const QString& problem);
    void finishSearch();
    void showSums();

    QString m_basicPath;
    QString m_saveProblem;
    std::shared_ptr<ledger::MonthCache> m_cache; // used by the search thread only, one search at a time
    std::shared_ptr<const ledger::SearchResult> m_result;
    std::shared_ptr<const ledger::SearchResult> m_pending; // handed over by the search thread
    std::mutex m_pendingLock;
    ledger::SearchQuery m_query;
    QThread* m_worker = nullptr;
    std::atomic<bool> m_cancel{false};
    bool m_searched = false;     // a search has been run: its hits follow the books
    bool m_reloading = false;    // the running search is a reload: the place is kept
    bool m_reloadWanted = false; // the books changed while a search ran
    GridPlace m_reloadPlace;
};
