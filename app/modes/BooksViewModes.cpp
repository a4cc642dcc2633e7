// The month views, the period ledger and the search as rows of
// the mode table. Their text goes through TextOutput like every mode's (a
// standard output that cannot take it is status 1), and a books file that
// exists but cannot be read is named on standard error with status 1.
#include "Modes.h"

#include "BooksCheck.h"
#include "Chart.h"
#include "CommandLineContext.h"
#include "Month.h"
#include "MonthReports.h"
#include "MonthText.h"
#include "PeriodLedger.h"
#include "PrintedModes.h"
#include "Search.h"
#include "SlipSheet.h"
#include "TrialBalance.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace {

QString value(CommandLineContext& cx, const char* name) {
    return cx.args.value(QString::fromLatin1(name));
}

[[noreturn]] void refuse(const QString& message) {
    throw CommandLineError{kExitUsage, message, true};
}

} // namespace

// A big month is read and parsed into tens of megabytes written at once, and
// a run is short: faulting that memory in a page of 4 KB at a time costs more
// than the parse itself. Big blocks are therefore taken from the heap, and
// the heap's first 96 MB asks the kernel for huge pages (a no-op where it
// offers none); a month let go leaves its room to the next. Small books are
// quicker without: a huge page is cleared whole.
void UseHugePagesForBigMonths(const QString& basicPath, const QDate& from, const QDate& to) {
    qint64 largest = 0;
    for (const QString& month : ledger::SearchMonthTexts(from, to))
        largest = std::max(largest, QFileInfo(ledger::SlipFilePath(basicPath, month)).size());
    if (largest < (1 << 20))
        return;
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    constexpr size_t size = 96 << 20;
    constexpr uintptr_t huge = 2 << 20;
    void* block = std::malloc(size);
    if (!block)
        return;
    const auto at = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (at + huge - 1) & ~(huge - 1), last = (at + size) & ~(huge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    std::free(block);
}

namespace {} // namespace

int RunTrialBalanceMode(CommandLineContext& cx) {
    const QString monthText = cx.monthLabel();
    const QString pdf = value(cx, "pdf");
    // The encoding is a CSV's: a printed trial balance has none to choose.
    if (!pdf.isEmpty() && cx.args.has(QStringLiteral("encoding")))
        refuse(QStringLiteral(
            "--encoding は --trial-balance --pdf と一緒には使えません (CSV の文字コードです)"));
    const ledger::Month m = cx.month();
    UseHugePagesForBigMonths(cx.dataFolder(), QDate(m.year, m.month, 1), QDate(m.year, m.month, 1));
    const auto month = ledger::ParsedMonth::Load(cx.dataFolder(), monthText);
    StopIfChanged(*month);
    const ledger::TrialBalance balance = ledger::BuildTrialBalance(*month, cx.chartIfAny());
    if (pdf.isEmpty()) {
        TextOutput out(cx);
        out.write(ledger::ReportCsv(ledger::TrialBalanceReport(balance, monthText)));
        out.finish();
    } else {
        PrintTrialBalancePdf(cx, pdf, balance, monthText);
    }
    // Sums that ran beyond 64 bits are written (stopped at the end of the
    // range) and said, as the window and the paper say them.
    return std::max(ReportUnreadable(*month), ReportSumsBeyondRange(balance.fits));
}

int RunBooksCheckMode(CommandLineContext& cx) {
    QStringList months;
    if (cx.args.has(QStringLiteral("month"))) {
        months << cx.monthLabel();
    } else {
        const ledger::Month first = cx.month(QStringLiteral("from"));
        const ledger::Month last = cx.month(QStringLiteral("to"));
        if (first > last)
            refuse(QStringLiteral("--from の月が --to の月より後です: %1 %2")
                       .arg(value(cx, "from"), value(cx, "to")));
        for (ledger::Month m = first; m <= last; m = m.next())
            months << m.label();
    }
    ledger::MonthCache cache(4);
    const ledger::BooksCheckResult result =
        ledger::CheckBooks(cx.dataFolder(), cx.chartIfAny(), months, cache);
    StopIfChanged(result.unreadableFiles);
    TextOutput out(cx);
    const QString shownMonth = months.size() == 1 ? months.front() : QString();
    ledger::WriteCsv(ledger::FindingsReport(result.findings, shownMonth),
                     [&out](const QString& line) { out.write(line); });
    out.finish();
    // Findings and unreadable files alike are status 1.
    return std::max<int>(ReportUnreadable(result.unreadableFiles),
                         result.findings.empty() ? kExitOk : kExitFailed);
}

int RunSlipMode(CommandLineContext& cx) {
    const QString monthText = cx.monthLabel();
    const QString number = value(cx, "slip");
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1)
        refuse(QStringLiteral("伝票番号は 1 以上の整数で指定してください: %1").arg(number));
    const auto month = ledger::ParsedMonth::Load(cx.dataFolder(), monthText);
    if (ReportUnreadable(*month) != kExitOk)
        return kExitFailed; // "no such slip" would be wrong
    const std::optional<ledger::SlipSheet> sheet = ledger::ReadSlipSheet(*month, n);
    if (!sheet)
        throw CommandLineError{kExitUsage, QStringLiteral("%1 に伝票 %2 はありません（伝票は %3 枚）")
                                               .arg(ledger::MonthArgument(monthText))
                                               .arg(n)
                                               .arg(month->slips().slips.size())};
    TextOutput out(cx);
    out.write(ledger::ReportCsv(ledger::SlipReport(*sheet, monthText)));
    out.finish();
    return kExitOk;
}

int RunPeriodLedgerMode(CommandLineContext& cx) {
    QString problem;
    const std::optional<ledger::Period> period =
        ledger::PeriodFromArguments(value(cx, "from"), value(cx, "to"), &problem);
    if (!period)
        refuse(problem);
    const QString name = value(cx, "account");
    const std::optional<ledger::ChartAccount> account = cx.chartIfAny().Find(name);
    if (!account)
        throw CommandLineError{kExitUsage, QStringLiteral("勘定科目「%1」が見つかりません").arg(name)};

    // A month at a time, each written and let go before the next is read: a
    // busy account over a year of big months never needs the year in memory.
    ledger::PeriodLedger ledger;
    ledger::PeriodLedgerBuilder build(ledger, account->name, account->colorCode, period->label());
    TextOutput out(cx);
    const auto write = [&out](const QString& line) { out.write(line); };
    out.write(ledger::PeriodLedgerCsvHeader(false));
    QStringList unreadable;
    for (const QString& monthText : period->monthTexts()) {
        const auto month = ledger::ParsedMonth::Load(cx.dataFolder(), monthText);
        StopIfChanged(*month);
        unreadable << month->unreadableFiles();
        build.addMonth(*month);
        ledger::PeriodLedgerCsvLines(ledger, false, write);
        ledger.rows.clear();
    }
    out.finish();
    return ReportUnreadable(unreadable);
}

int RunSearchMode(CommandLineContext& cx) {
    ledger::SearchRequest request;
    request.from = value(cx, "from");
    request.to = value(cx, "to");
    request.min = value(cx, "min");
    request.max = value(cx, "max");
    request.account = value(cx, "account");
    request.texts = cx.args.values(QStringLiteral("text"));
    ledger::SearchQuery query;
    // The chart is read only when an account is to be found in it.
    const ledger::Chart* chart = request.account.isEmpty() ? nullptr : &cx.chartIfAny();
    switch (ledger::ParseSearchRequest(request, chart, query)) {
    case ledger::SearchFault::None:
        break;
    case ledger::SearchFault::BadFrom:
        refuse(ledger::BadDateMessage(request.from));
    case ledger::SearchFault::BadTo:
        refuse(ledger::BadDateMessage(request.to));
    case ledger::SearchFault::FromAfterTo:
        refuse(
            QStringLiteral("--from の日付が --to の日付より後です: %1 〜 %2").arg(request.from, request.to));
    case ledger::SearchFault::BadMin:
        refuse(QStringLiteral("金額の指定が正しくありません: %1").arg(request.min));
    case ledger::SearchFault::BadMax:
        refuse(QStringLiteral("金額の指定が正しくありません: %1").arg(request.max));
    case ledger::SearchFault::MinAboveMax:
        refuse(QStringLiteral("--min の金額が --max の金額より大きくなっています: %1 〜 %2")
                   .arg(request.min, request.max));
    case ledger::SearchFault::UnknownAccount:
        throw CommandLineError{kExitUsage,
                               QStringLiteral("勘定科目「%1」が見つかりません").arg(request.account)};
    case ledger::SearchFault::TooManyTexts:
        refuse(QStringLiteral("--text は %1 個までです").arg(ledger::kMaxSearchTexts));
    }

    UseHugePagesForBigMonths(cx.dataFolder(), query.from, query.to);
    TextOutput out(cx);
    const ledger::SearchResult result = ledger::WriteSearchCsv(
        cx.dataFolder(), query, [&out](const QString& line) { out.write(line); }, StoppingIfChanged());
    out.finish();
    // The months whose slips could not be read were not searched.
    return ReportUnreadable(result.unreadableFiles);
}
