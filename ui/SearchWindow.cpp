#include "SearchWindow.h"

#include "AmountCells.h"
#include "Chart.h"
#include "FunctionM.h"
#include "Ledger.h"
#include "Month.h"
#include "OutputFile.h"
#include "SlipWindow.h"
#include "aList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The grid's columns: declared widths in character units, as the ledger list declares them.
// 伝票 holds "2014-04-12345/12" for a month of many slips.
constexpr int kColumns = 9;
const char* const kWidths = "10,16,14,12,14,12,22,12,4";
const char* const kHeaders = "年月日,伝票,借方科目,借方金額,貸方科目,貸方金額,摘　　要,摘要2,部門";
constexpr int kAmountWidth = 12;
constexpr int kGridUnits =
    10 + 12 + 14 + 13 + 14 + 13 + 24 + 12 + 4 + kColumns; // each column has one unit of gap
constexpr int kCharUnit = 9;                              // half the text height of the list's 18-pixel font
constexpr int kLinePitch = 23;                            // the same font's line pitch

// whole: the amount in whole yen without separators, exact however large.
QString paddedAmount(const QString& whole, double) {
    return whole.isEmpty() ? QString()
                           : ledger::PadAmountText(ledger::FormatYen(whole.toLongLong()), kAmountWidth);
}

QDate monthStart(const QString& monthText) {
    const QDate d(ledger::MonthYear(monthText).toInt(), ledger::MonthMonth(monthText).toInt(), 1);
    if (d.isValid())
        return d;
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

QDateEdit* dateEdit(QWidget* parent, const QString& name, const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    // The months any ledger may be asked for, as on the command line.
    edit->setDateRange(QDate(ledger::Month::kFirstYear, 1, 1), QDate(ledger::Month::kLastYear, 12, 31));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QLineEdit* amountEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(110);
    return edit;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

SearchWindow::SearchWindow(const QString& basicPath, const QString& monthText, QWidget* parent)
    : QWidget(parent, Qt::Window), m_basicPath(basicPath), m_cache(std::make_shared<ledger::MonthCache>(36)),
      m_result(std::make_shared<const ledger::SearchResult>()) {
    setObjectName(QStringLiteral("SearchWindow"));
    setWindowTitle(QStringLiteral("仕訳検索"));
    loadMonth = [cache = m_cache](const QString& basic, const QString& month) {
        return cache->Month(basic, month);
    };

    const QDate first = monthStart(monthText);
    FromDate = dateEdit(this, QStringLiteral("FromDate"), first);
    ToDate = dateEdit(this, QStringLiteral("ToDate"), first.addDays(first.daysInMonth() - 1));
    MinAmount = amountEdit(this, QStringLiteral("MinAmount"));
    MaxAmount = amountEdit(this, QStringLiteral("MaxAmount"));
    AccountList = new QComboBox(this);
    AccountList->setObjectName(QStringLiteral("AccountList"));
    AccountList->addItem(QStringLiteral("すべて"));
    for (const ledger::ChartAccount& a : ledger::Chart(basicPath).Accounts())
        AccountList->addItem(a.name);
    AccountList->setMaxVisibleItems(20);
    TextField = new QLineEdit(this);
    TextField->setObjectName(QStringLiteral("TextField"));
    TextField->setPlaceholderText(QStringLiteral("空白で区切った語はすべて含むもの"));
    SearchButton = button(this, QStringLiteral("SearchButton"), QStringLiteral("検索"));
    SearchButton->setDefault(true);
    CancelButton = button(this, QStringLiteral("CancelButton"), QStringLiteral("中止"));
    CancelButton->hide();
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setFormat(QStringLiteral("%v / %m か月"));
    Progress->hide();
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    DebitSum = new QLabel(this);
    DebitSum->setObjectName(QStringLiteral("DebitSum"));
    CreditSum = new QLabel(this);
    CreditSum->setObjectName(QStringLiteral("CreditSum"));
    LedgerButton = button(this, QStringLiteral("LedgerButton"), QStringLiteral("元帳へ"));
    CsvButton = button(this, QStringLiteral("CsvButton"), QStringLiteral("CSV保存..."));

    // The grid in the ledger list's look; it shows the hits from the scroll
    // bar's place, so a long result costs only the lines in view.
    ResultList = new aList(this);
    ResultList->setObjectName(QStringLiteral("ResultList"));
    ResultList->TextFont = QStringLiteral("アニト-Ｌ等幅");
    ResultList->TextSize = 18;
    ResultList->headerheight = 18;
    ResultList->textheight = 0;
    ResultList->ColumnCount = kColumns;
    ResultList->ColumnWidths(QString::fromLatin1(kWidths));
    ResultList->ColumnHeaders(QString::fromUtf8(kHeaders));
    ResultList->ColumnMasks(QStringLiteral("@,@,@,@,@,@,@,@,@"));
    ResultList->EditMode = 1;
    KeepAmountsWhole(*ResultList, {4, 6});
    ResultList->ClickPosY = 0;
    ResultList->setFixedSize(kGridUnits * kCharUnit + 2, kLinePitch * 21 + 16);
    ResultList->installEventFilter(this);
    ResultScrollBar = new QScrollBar(Qt::Vertical, this);
    ResultScrollBar->setObjectName(QStringLiteral("ResultScrollBar"));
    ResultScrollBar->setFixedHeight(ResultList->height());
    ResultScrollBar->setRange(0, 0);

    auto* form = new QGridLayout;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    form->addWidget(label(QStringLiteral("期間")), 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(FromDate);
    period->addWidget(label(QStringLiteral("〜")));
    period->addWidget(ToDate);
    period->addSpacing(24);
    period->addWidget(label(QStringLiteral("金額")));
    period->addWidget(MinAmount);
    period->addWidget(label(QStringLiteral("〜")));
    period->addWidget(MaxAmount);
    period->addSpacing(24);
    period->addWidget(label(QStringLiteral("科目")));
    period->addWidget(AccountList);
    period->addStretch(1);
    form->addLayout(period, 0, 1);
    form->addWidget(label(QStringLiteral("摘要")), 1, 0);
    auto* text = new QHBoxLayout;
    text->addWidget(TextField, 1);
    text->addWidget(SearchButton);
    text->addWidget(Progress);
    text->addWidget(CancelButton);
    form->addLayout(text, 1, 1);

    auto* grid = new QHBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(ResultList);
    grid->addWidget(ResultScrollBar);
    grid->addStretch(1);

    auto* foot = new QHBoxLayout;
    foot->addWidget(Message, 1);
    foot->addWidget(DebitSum);
    foot->addSpacing(24);
    foot->addWidget(CreditSum);
    foot->addSpacing(24);
    foot->addWidget(LedgerButton);
    foot->addWidget(CsvButton);

    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addLayout(grid);
    page->addLayout(foot);

    connect(SearchButton, &QPushButton::clicked, this, &SearchWindow::StartSearch);
    connect(TextField, &QLineEdit::returnPressed, this, &SearchWindow::StartSearch);
    connect(CancelButton, &QPushButton::clicked, this, &SearchWindow::CancelSearch);
    connect(ResultScrollBar, &QScrollBar::valueChanged, this, &SearchWindow::fillGrid);
    connect(ResultList, &aList::MouseWheel, this,
            [this](int lines) { ResultScrollBar->setValue(ResultScrollBar->value() + lines); });
    connect(ResultList, &aList::CellChange, this, [this](qint64 row, qint64) { MarkHit(HitAtRow(row)); });
    connect(LedgerButton, &QPushButton::clicked, this, [this] {
        if (m_marked < 0)
            Message->setText(QStringLiteral("元帳へ: 行を選んでください"));
        else
            ShowHitInLedger(m_marked);
    });
    connect(CsvButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("CSV保存"),
                                                          m_basicPath + QStringLiteral("仕訳検索.csv"),
                                                          QStringLiteral("CSV (*.csv)"));
        if (!path.isEmpty() && !SaveCsv(path))
            Message->setText(SaveCsvProblem());
    });
}

SearchWindow::~SearchWindow() {
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

bool SearchWindow::StartSearch() {
    if (m_worker)
        return false;
    ledger::SearchQuery q;
    q.from = FromDate->date();
    q.to = ToDate->date();
    if (q.from > q.to) {
        Message->setText(QStringLiteral("期間の始めが終わりより後になっています"));
        return false;
    }
    for (const auto& [edit, bound] :
         {std::pair{MinAmount, &q.minAmount}, std::pair{MaxAmount, &q.maxAmount}}) {
        const QString t = edit->text().trimmed();
        if (t.isEmpty())
            continue;
        *bound = ledger::ParseSearchAmount(t.normalized(QString::NormalizationForm_KC));
        if (!*bound) {
            Message->setText(QStringLiteral("金額の指定が正しくありません: %1").arg(t));
            return false;
        }
    }
    if (q.minAmount && q.maxAmount && *q.minAmount > *q.maxAmount) {
        Message->setText(QStringLiteral("金額の下限が上限より大きくなっています"));
        return false;
    }
    if (AccountList->currentIndex() > 0)
        q.account = AccountList->currentText();
    // Words are separated by spaces, full-width ones included.
    q.texts = TextField->text()
                  .normalized(QString::NormalizationForm_KC)
                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (q.texts.size() > ledger::kMaxSearchTexts) {
        Message->setText(QStringLiteral("摘要の語は %1 個までです").arg(ledger::kMaxSearchTexts));
        return false;
    }

    m_query = q;
    m_cancel = false;
    SearchButton->setEnabled(false);
    LedgerButton->setEnabled(false);
    CsvButton->setEnabled(false);
    Message->setText(QStringLiteral("検索しています..."));
    Progress->setRange(0, static_cast<int>(ledger::SearchMonthTexts(q.from, q.to).size()));
    Progress->setValue(0);
    m_worker = QThread::create([this, q, basic = m_basicPath, load = loadMonth] {
        ledger::SearchOptions options;
        options.load = load;
        options.cancel = &m_cancel;
        options.keepMonths = true; // a hit's slip opens from its parsed month
        options.progress = [this](int done, int) {
            QMetaObject::invokeMethod(
                this, [this, done] { Progress->setValue(done); }, Qt::QueuedConnection);
        };
        auto result = std::make_shared<const ledger::SearchResult>(ledger::SearchBooks(basic, q, options));
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pending = std::move(result);
    });
    connect(m_worker, &QThread::finished, this, &SearchWindow::finishSearch);
    m_worker->start();
    QTimer::singleShot(progressDelayMs, this, [this] {
        if (m_worker) {
            Progress->show();
            CancelButton->show();
        }
    });
    return true;
}

void SearchWindow::CancelSearch() {
    m_cancel = true;
    if (m_worker)
        Message->setText(QStringLiteral("中止しています..."));
}

void SearchWindow::finishSearch() {
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        if (m_pending)
            m_result = std::move(m_pending);
        m_pending.reset();
    }
    Progress->hide();
    CancelButton->hide();
    SearchButton->setEnabled(true);
    LedgerButton->setEnabled(true);
    CsvButton->setEnabled(true);
    m_marked = -1;
    ResultList->ClickPosY = 0;
    const int hits = static_cast<int>(m_result->hits.size());
    ResultScrollBar->setRange(0, std::max(0, hits - visibleLines()));
    ResultScrollBar->setPageStep(visibleLines());
    ResultScrollBar->setValue(0);
    fillGrid();
    showSums();
    emit searchFinished();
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
    DebitSum->setText(QStringLiteral("借方合計　%1").arg(ledger::FormatYen(r.debitSum)));
    CreditSum->setText(QStringLiteral("貸方合計　%1").arg(ledger::FormatYen(r.creditSum)));
}

int SearchWindow::visibleLines() const {
    // The list's own count once it has been painted, else its design size.
    if (ResultList->textheight > 0)
        return static_cast<int>(std::max<qint64>(ResultList->RowCount + 1, 1));
    return std::max(1, (ResultList->height() - 17) / kLinePitch);
}

int SearchWindow::HitAtRow(qint64 row) const {
    const qint64 hit = ResultScrollBar->value() + row - 1;
    return row >= 1 && hit < static_cast<qint64>(m_result->hits.size()) ? static_cast<int>(hit) : -1;
}

void SearchWindow::MarkHit(int hit) {
    m_marked = hit >= 0 && hit < static_cast<int>(m_result->hits.size()) ? hit : -1;
    fillGrid();
}

void SearchWindow::fillGrid() {
    TextTable& cell = ResultList->Cell;
    const int lines = visibleLines() + 1;
    cell.clear(1, cell.rowBound(), 1, kColumns);
    const int top = ResultScrollBar->value();
    const int hits = static_cast<int>(m_result->hits.size());
    int row = 0;
    for (int i = top; i < hits && row < lines; ++i) {
        const ledger::SearchRow r = ledger::RowOf(*m_result, m_result->hits[static_cast<size_t>(i)]);
        ++row;
        cell(row, 1) = r.date;
        cell(row, 2) = r.slip;
        cell(row, 3) = r.debitAccount;
        cell(row, 4) = paddedAmount(r.debitAmount, r.debitValue);
        cell(row, 5) = r.creditAccount;
        cell(row, 6) = paddedAmount(r.creditAmount, r.creditValue);
        cell(row, 7) = r.description;
        cell(row, 8) = r.text2;
        cell(row, 9) = r.division;
    }
    cell.setUsedRows(row);
    ResultList->TopIndex = 1;
    ResultList->ClickPosY = m_marked >= top && m_marked < top + lines ? m_marked - top + 1 : 0;
    ResultList->aListRefresh();
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ResultList && event->type() == QEvent::MouseButtonDblClick) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const int hit = HitAtRow(ResultList->RowAt(e->position().toPoint().y()));
        if (hit >= 0 && e->position().y() > 16) {
            MarkHit(hit);
            OpenSlip(hit);
        }
        return true;
    }
    if (watched == ResultList && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &SearchWindow::fillGrid);
    return QWidget::eventFilter(watched, event);
}

QWidget* SearchWindow::OpenSlip(int hit) {
    if (hit < 0 || hit >= static_cast<int>(m_result->hits.size()))
        return nullptr;
    const ledger::SearchHit& h = m_result->hits[static_cast<size_t>(hit)];
    const ledger::SearchRow row = ledger::RowOf(*m_result, h);
    if (h.month >= static_cast<int>(m_result->months.size()))
        return nullptr;
    return ShowSlipWindow(this, m_result->months[static_cast<size_t>(h.month)], row.ref.slip, row.ref.line);
}

bool SearchWindow::ShowHitInLedger(int hit) {
    if (hit < 0 || hit >= static_cast<int>(m_result->hits.size()) || !showInLedger)
        return false;
    const ledger::SearchHit& h = m_result->hits[static_cast<size_t>(hit)];
    const ledger::SearchRow row = ledger::RowOf(*m_result, h);
    QStringList accounts;
    if (!m_query.account.isEmpty() &&
        (row.debitAccount == m_query.account || row.creditAccount == m_query.account))
        accounts << m_query.account;
    accounts << row.debitAccount << row.creditAccount;
    for (const QString& account : accounts)
        if (!account.isEmpty() && showInLedger(ledger::MonthTextOf(*m_result, h), account, row.ref))
            return true;
    Message->setText(QStringLiteral("この行の科目は勘定科目にないため元帳を開けません"));
    return false;
}

bool SearchWindow::SaveCsv(const QString& path) const {
    m_saveProblem.clear();
    m_saveProblem = OutputFile::RefusalInBooks(path, m_basicPath);
    if (!m_saveProblem.isEmpty())
        return false;
    OutputFile file(path);
    const auto failed = [&] {
        m_saveProblem = QStringLiteral("CSV を書き出せませんでした: %1 (%2)").arg(path, file.errorString());
        return false;
    };
    if (!file.open())
        return failed();
    QByteArray buffer("\xEF\xBB\xBF");
    ledger::SearchCsvLines(*m_result, [&](const QString& line) {
        buffer += line.toUtf8();
        if (buffer.size() > (1 << 16)) {
            file.write(buffer); // a failure is kept and fails the commit
            buffer.resize(0);
        }
    });
    if (!file.write(buffer) || !file.commit())
        return failed();
    return true;
}
