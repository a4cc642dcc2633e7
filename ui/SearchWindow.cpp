/*
 * Builds the search window's query fields, result grid and footer at fixed layout positions, then
 * runs each query on a worker thread. StartSearch commits any typed dates, gathers the fields into
 * a request and parses it; a fault goes to RefuseQuery, otherwise RunSearch keeps the query,
 * disables the buttons and starts a QThread that searches the books through loadMonth and leaves
 * its result in m_pending under m_pendingLock. finishSearch, run when the thread finishes, takes
 * that result, shows the report and sums, and runs any reload asked for meanwhile. While m_worker
 * is set, StartSearch refuses and ReloadBooks defers, so at most one search runs.
 */
#include "SearchWindow.h"

#include "Chart.h"
#include "FunctionM.h"
#include "Ledger.h"
#include "Month.h"
#include "OutputDialogs.h"
#include "SlipWindow.h"
#include "TypedDateEdit.h"
#include "ViewList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

namespace {

// The grid is as wide as the search's columns in the list's font.
constexpr int kLeft = 20, kGridTop = 92, kGridWidth = 1200, kGridHeight = 500;
// The footer row starts 12 pixels under the grid: 92 + 500 + 12 = 604, and the window's height
// passed to ReportWindow is 604 + 48 = 652.
constexpr int kFootTop = kGridTop + kGridHeight + 12;

// The first day of the month the label names; a label that does not parse falls back to the first
// day of the current month, so the period always has a start.
QDate monthStart(const QString& monthText) {
    if (const std::optional<ledger::Month> m = ledger::Month::FromLabel(monthText))
        return QDate(m->year, m->month, 1);
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

TypedDateEdit* dateEdit(QWidget* parent, const QString& name, const QDate& date, const QRect& geometry) {
    auto* edit = new TypedDateEdit(date, parent);
    edit->setObjectName(name);
    // The months any ledger may be asked for, as on the command line.
    edit->setDateRange(QDate(ledger::Month::kFirstYear, 1, 1), QDate(ledger::Month::kLastYear, 12, 31));
    // The same pattern StartSearch formats the request's from and to with, so the text shown is
    // the text searched.
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setGeometry(geometry);
    return edit;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

// A figure typed with the input method: full-width digits and commas read as ASCII.
QString typedFigure(const QLineEdit* edit) {
    return edit->text().trimmed().normalized(QString::NormalizationForm_KC);
}

} // namespace

SearchWindow::SearchWindow(const QString& basicPath, const QString& monthText, QWidget* parent)
    : ReportWindow(QStringLiteral("SearchWindow"), ledger::SearchTitle(), QSize(1260, kFootTop + 48), parent),
      m_basicPath(basicPath), m_cache(std::make_shared<ledger::MonthCache>(36)),
      m_result(std::make_shared<const ledger::SearchResult>()) {
    SetBooksFolder(basicPath);
    loadMonth = [cache = m_cache](const QString& basic, const QString& month) {
        return cache->Month(basic, month);
    };

    const auto label = [this](const QString& text, const QRect& geometry) {
        auto* l = new QLabel(text, this);
        l->setGeometry(geometry);
        return l;
    };
    // The default period is the whole month: ToDate is first plus daysInMonth − 1, e.g. 2014-04-01
    // + 29 days = 2014-04-30.
    const QDate first = monthStart(monthText);
    label(QStringLiteral("期間"), {kLeft, 14, 44, 30});
    FromDate = dateEdit(this, QStringLiteral("FromDate"), first, {70, 14, 130, 30});
    label(QStringLiteral("〜"), {206, 14, 18, 30});
    ToDate =
        dateEdit(this, QStringLiteral("ToDate"), first.addDays(first.daysInMonth() - 1), {226, 14, 130, 30});
    ToDate->setMonthEnd(true); // a month typed as the end is its last day, as --to reads it
    label(QStringLiteral("金額"), {380, 14, 40, 30});
    MinAmount = lineEdit(this, QStringLiteral("MinAmount"), {424, 14, 110, 30});
    MinAmount->setAlignment(Qt::AlignRight);
    label(QStringLiteral("〜"), {540, 14, 18, 30});
    MaxAmount = lineEdit(this, QStringLiteral("MaxAmount"), {560, 14, 110, 30});
    MaxAmount->setAlignment(Qt::AlignRight);
    label(QStringLiteral("科目"), {694, 14, 40, 30});
    AccountList = new QComboBox(this);
    AccountList->setObjectName(QStringLiteral("AccountList"));
    AccountList->setGeometry(738, 14, 200, 30);
    // Item 0 means no account; StartSearch sets request.account only for an index above 0.
    AccountList->addItem(QStringLiteral("すべて"));
    for (const ledger::ChartAccount& a : ledger::Chart(basicPath).Accounts())
        AccountList->addItem(a.name);
    AccountList->setMaxVisibleItems(20);

    label(QStringLiteral("摘要"), {kLeft, 52, 44, 30});
    TextField = lineEdit(this, QStringLiteral("TextField"), {70, 52, 600, 30});
    TextField->setPlaceholderText(QStringLiteral("空白で区切った語はすべて含むもの"));
    SearchButton = AddButton(QStringLiteral("SearchButton"), QStringLiteral("検索(&S)"), {680, 50, 100, 34});
    SearchButton->setDefault(true);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(792, 54, 220, 26);
    Progress->setFormat(QStringLiteral("%v / %m か月"));
    Progress->hide();
    CancelButton = AddButton(QStringLiteral("CancelButton"), QStringLiteral("中止(&T)"), {1020, 50, 100, 34});
    CancelButton->hide();

    AddGrid(QStringLiteral("ResultList"), {kLeft, kGridTop, kGridWidth, kGridHeight}, ReportTotals::InBand);
    ResultList = Grid;
    ResultScrollBar = GridScrollBar;
    // An empty result is shown before the loop below, which reads the grid's column count and
    // headers; grid columns are numbered from 1, hence j runs 1 to ColumnCount inclusive.
    ShowReport(ledger::SearchReport(*m_result));
    // A 摘要 longer than its column is narrowed to it, never cut.
    for (qint64 j = 1; j <= ResultList->ColumnCount; ++j)
        if (ResultList->Header[static_cast<size_t>(j)].startsWith(QStringLiteral("摘")))
            ResultList->WholeText[static_cast<size_t>(j)] = true;

    Message = AddLabel(QStringLiteral("Message"), {}, {kLeft, kFootTop, 420, 32}, 16);
    DebitSum = AddLabel(QStringLiteral("DebitSum"), {}, {444, kFootTop, 200, 32}, 16);
    CreditSum = AddLabel(QStringLiteral("CreditSum"), {}, {648, kFootTop, 200, 32}, 16);
    LedgerButton =
        AddButton(QStringLiteral("LedgerButton"), QStringLiteral("元帳へ(&L)"), {922, kFootTop, 100, 34});
    AddCsvButton({1028, kFootTop, 110, 34});
    CsvButton->setText(QStringLiteral("CSV保存(&O)...")); // S is 検索's here
    AddCloseButton({1144, kFootTop, 100, 34});

    // A typed date that is no date is said at once; the field keeps it, in red.
    for (TypedDateEdit* field : {FromDate, ToDate})
        connect(field, &TypedDateEdit::Refused, this, [this](const QString& text) {
            SayProblem(QStringLiteral("期間の日付が正しくありません: %1").arg(text.trimmed()));
        });
    connect(SearchButton, &QPushButton::clicked, this, &SearchWindow::StartSearch);
    connect(CancelButton, &QPushButton::clicked, this, &SearchWindow::CancelSearch);
    // The grid's row (from 1) becomes a hit index through HitAtRow; a row with no hit gives -1,
    // which OpenSlip ignores.
    connect(this, &ReportWindow::SourceChosen, this,
            [this](const ledger::ReportSource&, qint64 row) { OpenSlip(HitAtRow(row)); });
    // MarkedHit reads the grid's clicked row, so with no row clicked it is -1 and only the message
    // shows.
    connect(LedgerButton, &QPushButton::clicked, this, [this] {
        if (MarkedHit() < 0)
            SayProblem(QStringLiteral("元帳へ: 行を選んでください"));
        else
            ShowHitInLedger(MarkedHit());
    });
    FromDate->setFocus(); // the query comes first; Tab reaches the hits
}

SearchWindow::~SearchWindow() {
    // The date fields go after this window's own parts: none may report to it.
    for (TypedDateEdit* field : {FromDate, ToDate})
        field->disconnect(this);
    // m_cancel is what the running search polls through options.cancel, so it stops early; wait()
    // must come before delete, as a QThread may not be destroyed while it still runs.
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

void SearchWindow::keyPressEvent(QKeyEvent* event) {
    // Return in a field of the query (left there by the field) searches.
    const QWidget* focus = QApplication::focusWidget();
    // A query field is any focused widget inside this window other than the grid, its scroll bar
    // or a button; Return on those goes to ReportWindow unchanged.
    const bool inQuery = focus && focus != Grid && focus != GridScrollBar && isAncestorOf(focus) &&
                         !qobject_cast<const QAbstractButton*>(focus);
    if (inQuery && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        StartSearch();
        // Accepted and returned here so ReportWindow does not handle the same Return again.
        return event->accept();
    }
    ReportWindow::keyPressEvent(event);
}

bool SearchWindow::StartSearch() {
    // Only one search runs at a time; a second request while m_worker is set is dropped without a
    // message.
    if (m_worker)
        return false;
    // A date still being typed is taken first; one refused stops the search.
    for (TypedDateEdit* field : {FromDate, ToDate})
        if (!field->CommitTyped()) {
            // Unlike the Refused signal, a refusal here clears the old hits through RefuseQuery,
            // since they would not answer this query.
            RefuseQuery(QStringLiteral("期間の日付が正しくありません: %1").arg(field->TypedText().trimmed()));
            return false;
        }
    ledger::SearchRequest request;
    request.from = FromDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    request.to = ToDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    request.min = typedFigure(MinAmount);
    request.max = typedFigure(MaxAmount);
    if (AccountList->currentIndex() > 0)
        request.account = AccountList->currentText(); // one of the chart's
    // Words are separated by spaces, full-width ones included.
    request.texts = TextField->text()
                        .normalized(QString::NormalizationForm_KC)
                        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ledger::SearchQuery q;
    QString problem;
    switch (ledger::ParseSearchRequest(request, nullptr, q)) {
    case ledger::SearchFault::None:
    // UnknownAccount is not refused: the search runs with the query as parsed.
    case ledger::SearchFault::UnknownAccount:
        break;
    case ledger::SearchFault::BadFrom:
    case ledger::SearchFault::BadTo:
        problem = QStringLiteral("期間の指定が正しくありません");
        break;
    case ledger::SearchFault::FromAfterTo:
        problem = QStringLiteral("期間の始めが終わりより後になっています");
        break;
    case ledger::SearchFault::BadMin:
        problem = QStringLiteral("金額の指定が正しくありません: %1").arg(MinAmount->text().trimmed());
        break;
    case ledger::SearchFault::BadMax:
        problem = QStringLiteral("金額の指定が正しくありません: %1").arg(MaxAmount->text().trimmed());
        break;
    case ledger::SearchFault::MinAboveMax:
        problem = QStringLiteral("金額の下限が上限より大きくなっています");
        break;
    case ledger::SearchFault::TooManyTexts:
        problem = QStringLiteral("摘要の語は %1 個までです").arg(ledger::kMaxSearchTexts);
        break;
    }
    // Every fault except UnknownAccount has set a message, so an empty problem means the query can
    // run.
    if (!problem.isEmpty()) {
        RefuseQuery(problem);
        return false;
    }

    RunSearch(q);
    return true;
}

void SearchWindow::RefuseQuery(const QString& problem) {
    // The hits of the last query are not this query's: none are left to be taken for its answer.
    m_searched = false;
    m_result = std::make_shared<const ledger::SearchResult>();
    ShowReport(ledger::SearchReport(*m_result));
    DebitSum->clear();
    CreditSum->clear();
    // No months are followed, as the grid now lists no hits.
    FollowBooks(m_basicPath, {});
    SayProblem(problem);
}

void SearchWindow::SayProblem(const QString& problem) {
    Message->setText(problem);
    SetLabelColor(Message, AlarmColor());
}

void SearchWindow::RunSearch(const ledger::SearchQuery& q) {
    // The query is kept so ReloadBooks and ShowHitInLedger use the query of the hits shown, not
    // what the fields hold later.
    m_query = q;
    m_searched = true;
    m_cancel = false;
    SearchButton->setEnabled(false);
    LedgerButton->setEnabled(false);
    CsvButton->setEnabled(false);
    Message->setText(QStringLiteral("検索しています..."));
    SetLabelColor(Message, Qt::black);
    // The bar's maximum is the number of months the period covers, and the search's progress
    // callback reports months done against it.
    Progress->setRange(0, static_cast<int>(ledger::SearchMonthTexts(q.from, q.to).size()));
    Progress->setValue(0);
    // The query, folder and loader are copied into the thread so it reads none of the window's
    // fields except m_cancel and m_pending.
    m_worker = QThread::create([this, q, basic = m_basicPath, load = loadMonth] {
        ledger::SearchOptions options;
        options.load = load;
        options.cancel = &m_cancel;
        options.keepMonths = true; // a hit's slip opens from its parsed month
        // Called on the worker thread; the queued invoke moves the bar update onto the window's
        // thread, where widgets may be touched.
        options.progress = [this](int done, int) {
            QMetaObject::invokeMethod(
                this, [this, done] { Progress->setValue(done); }, Qt::QueuedConnection);
        };
        auto result = std::make_shared<const ledger::SearchResult>(ledger::SearchBooks(basic, q, options));
        // The result is handed over under the lock that finishSearch takes before reading
        // m_pending.
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pending = std::move(result);
    });
    // The thread emits finished from itself; the window lives on its own thread, so finishSearch
    // runs there as a queued call.
    connect(m_worker, &QThread::finished, this, &SearchWindow::finishSearch);
    m_worker->start();
    // A search that ends before progressDelayMs has cleared m_worker, so the bar and 中止 never
    // flash up.
    QTimer::singleShot(progressDelayMs, this, [this] {
        if (m_worker) {
            Progress->show();
            CancelButton->show();
        }
    });
}

void SearchWindow::ReloadBooks() {
    if (!m_searched)
        return; // nothing listed yet
    // Deferred rather than refused: finishSearch sees m_reloadWanted and calls this again.
    if (m_worker) {
        m_reloadWanted = true; // once the running search is done
        return;
    }
    // The grid's place is saved now and restored in finishSearch once the reloaded hits are shown.
    m_reloadPlace = Place();
    m_reloading = true;
    RunSearch(m_query); // the query of the hits shown, whatever the fields hold now
}

void SearchWindow::CancelSearch() {
    // Set even with no search running, but RunSearch resets it to false, so it never stops a later
    // search.
    m_cancel = true;
    if (m_worker)
        Message->setText(QStringLiteral("中止しています..."));
}

void SearchWindow::finishSearch() {
    // Guards a second call once the worker has already been taken down.
    if (!m_worker)
        return;
    // finished may be delivered before the thread has fully exited; waiting makes the delete below
    // allowed, and clearing m_worker lets StartSearch run again.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        // When the thread left no result, the previous m_result stays.
        if (m_pending)
            m_result = std::move(m_pending);
        m_pending.reset();
    }
    Progress->hide();
    CancelButton->hide();
    SearchButton->setEnabled(true);
    LedgerButton->setEnabled(true);
    CsvButton->setEnabled(true);
    ShowReport(ledger::SearchReport(*m_result));
    // Only a reload keeps the grid's place; a new search shows its hits from the top.
    if (m_reloading)
        RestorePlace(m_reloadPlace);
    m_reloading = false;
    showSums();
    FollowBooks(m_basicPath, ledger::SearchMonthTexts(m_query.from, m_query.to));
    emit searchFinished();
    // The flag is cleared before ReloadBooks so the reload it starts does not queue another one.
    if (m_reloadWanted) {
        m_reloadWanted = false;
        ReloadBooks();
    }
}

void SearchWindow::showSums() {
    const ledger::SearchResult& r = *m_result;
    QString message =
        QStringLiteral("%1 件").arg(FunctionM::FormatAmount(static_cast<double>(r.hits.size())));
    if (r.cancelled)
        message += QStringLiteral("（中止しました。それまでに見つかった分です）");
    if (!r.unreadableFiles.isEmpty())
        message += QStringLiteral("（読めない伝票ファイルが %1 個あります）").arg(r.unreadableFiles.size());
    Message->setText(message);
    SetLabelColor(Message, Qt::black);
    DebitSum->setText(QStringLiteral("借方合計　%1").arg(ledger::FormatYen(r.debitSum)));
    CreditSum->setText(QStringLiteral("貸方合計　%1").arg(ledger::FormatYen(r.creditSum)));
}

int SearchWindow::HitAtRow(qint64 row) const {
    // Grid row r shows hit r − 1; e.g. with 3 hits, rows 1 to 3 give 0 to 2 and row 0 or 4 gives
    // -1.
    return row >= 1 && row <= static_cast<qint64>(m_result->hits.size()) ? static_cast<int>(row - 1) : -1;
}

int SearchWindow::MarkedHit() const {
    return HitAtRow(ResultList->ClickPosY);
}

QWidget* SearchWindow::OpenSlip(int hit) {
    if (hit < 0 || hit >= static_cast<int>(m_result->hits.size()))
        return nullptr;
    const ledger::SearchHit& h = m_result->hits[static_cast<size_t>(hit)];
    // h.month indexes the months the search kept (keepMonths in RunSearch); an index past them
    // opens nothing.
    if (h.month >= static_cast<int>(m_result->months.size()))
        return nullptr;
    return ShowSlipWindow(this, m_result->months[static_cast<size_t>(h.month)], h.slip, h.line.number);
}

bool SearchWindow::ShowHitInLedger(int hit) {
    // Without a showInLedger handler it fails silently, with no message.
    if (hit < 0 || hit >= static_cast<int>(m_result->hits.size()) || !showInLedger)
        return false;
    const ledger::SearchHit& h = m_result->hits[static_cast<size_t>(hit)];
    const ledger::SearchRow row = ledger::RowOf(*m_result, h);
    QStringList accounts;
    // The searched account is tried first when the line has it on either side, then the debit and
    // credit accounts; empty ones are skipped and the first account the ledger accepts ends the
    // loop.
    if (!m_query.account.isEmpty() &&
        (row.debitAccount == m_query.account || row.creditAccount == m_query.account))
        accounts << m_query.account;
    accounts << row.debitAccount << row.creditAccount;
    for (const QString& account : accounts)
        if (!account.isEmpty() &&
            showInLedger(row.source.monthText, account, ledger::SlipRef{row.source.slip, row.source.line}))
            return true;
    SayProblem(QStringLiteral("この行の科目は勘定科目にないため元帳を開けません"));
    return false;
}

QString SearchWindow::SuggestedCsvName() const {
    return ledger::SearchTitle() + QStringLiteral(".csv");
}

bool SearchWindow::SaveCsv(const QString& path) {
    // Cleared first so SaveCsvProblem speaks only of this call; the callback sets it when the save
    // fails.
    m_saveProblem.clear();
    return ::SaveCsv(ledger::ReportCsv(ShownReport()), {path, ledger::CsvEncoding::Utf8Bom}, m_basicPath,
                     [this](const QString& message) { m_saveProblem = message; });
}
