/*
 * Runs --search without the shared command-line table: RunSearchCommand scans argv itself, and
 * RunSearch turns dates, amounts, account and texts into a SearchQuery, runs SearchBooks and
 * writes the result as UTF-8 CSV lines. Every refusal goes through bad, which returns 2.
 * Unreadable slip files are only reported on standard error, and the run still ends with 0.
 */
#include "SearchCommand.h"

#include "FunctionM.h"

#include "Chart.h"
#include "Ledger.h"
#include "Search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <optional>
#include <sys/mman.h>

namespace {

// Prints the problem, then the one-line usage, and returns the usage status 2.
int bad(const QString& problem) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    std::fprintf(stderr, "%s\n",
                 "使い方: mototyou [--data フォルダ] --search --from YYYY-MM[-DD] --to YYYY-MM[-DD]"
                 " [--min 金額] [--max 金額] [--account 科目名] [--text 語]...");
    return 2;
}

// A big month is read and parsed into tens of megabytes written at once, and
// a run is short: faulting that memory in a page of 4 KB at a time costs more
// than the parse itself. Big blocks are therefore taken from the heap, and
// the heap's first 96 MB asks the kernel for huge pages (a no-op where it
// offers none); a month let go leaves its room to the next. Small books are
// quicker without: a huge page is cleared whole.
void useHugePagesForBigMonths(const QString& basicPath, const QDate& from, const QDate& to) {
    // Only the largest slip file in the range decides: below 1 MB (1 << 20), the heap settings are
    // left as they are.
    qint64 largest = 0;
    for (const QString& month : ledger::SearchMonthTexts(from, to))
        largest = std::max(largest, QFileInfo(ledger::SlipFilePath(basicPath, month)).size());
    if (largest < (1 << 20))
        return;
    // At 256 MB, the 96 MB block below is served from the heap rather than by a mapping of its
    // own. At 512 MB, freeing it does not trim the heap, so later allocations reuse the advised
    // pages.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    constexpr size_t size = 96 << 20;
    constexpr uintptr_t huge = 2 << 20;
    void* block = std::malloc(size);
    if (!block)
        return;
    const auto at = reinterpret_cast<uintptr_t>(block);
    // Only whole 2 MB pages inside the block are advised: with the block at 3 MB, first rounds up
    // to 4 MB and last (99 MB) rounds down to 98 MB, which gives 94 MB.
    const uintptr_t first = (at + huge - 1) & ~(huge - 1), last = (at + size) & ~(huge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    std::free(block);
}

void writeBytes(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

} // namespace

int RunSearch(const QString& basicPath, const SearchArguments& a) {
    if (a.from.isEmpty() || a.to.isEmpty())
        return bad(QStringLiteral("--from と --to の両方を指定してください"));
    ledger::SearchQuery query;
    const std::optional<QDate> from = ledger::ParseSearchDate(a.from, false);
    if (!from)
        return bad(
            QStringLiteral("日付の指定が正しくありません (YYYY-MM または YYYY-MM-DD): %1").arg(a.from));
    const std::optional<QDate> to = ledger::ParseSearchDate(a.to, true);
    if (!to)
        return bad(QStringLiteral("日付の指定が正しくありません (YYYY-MM または YYYY-MM-DD): %1").arg(a.to));
    if (*from > *to)
        return bad(QStringLiteral("--from の日付が --to の日付より後です: %1 〜 %2").arg(a.from, a.to));
    query.from = *from;
    query.to = *to;
    // Each non-empty amount text is parsed straight into its optional bound in the query; an empty
    // text leaves that bound unset.
    for (const auto& [text, bound] :
         {std::pair{a.min, &query.minAmount}, std::pair{a.max, &query.maxAmount}}) {
        if (text.isEmpty())
            continue;
        *bound = ledger::ParseSearchAmount(text);
        if (!*bound)
            return bad(QStringLiteral("金額の指定が正しくありません: %1").arg(text));
    }
    // Only checked when both bounds are given: --min 5000 --max 1000 is refused.
    if (query.minAmount && query.maxAmount && *query.minAmount > *query.maxAmount)
        return bad(
            QStringLiteral("--min の金額が --max の金額より大きくなっています: %1 〜 %2").arg(a.min, a.max));
    // accountGiven decides, not a non-empty value, so --account with an empty value still goes to
    // the chart lookup.
    if (a.accountGiven) {
        if (!ledger::Chart(basicPath).Find(a.account))
            return bad(QStringLiteral("勘定科目「%1」が見つかりません").arg(a.account));
        query.account = a.account;
    }
    if (a.texts.size() > ledger::kMaxSearchTexts)
        return bad(QStringLiteral("--text は %1 個までです").arg(ledger::kMaxSearchTexts));
    query.texts = a.texts;

    // Must come before SearchBooks: the heap settings only help allocations made after them.
    useHugePagesForBigMonths(basicPath, query.from, query.to);
    const ledger::SearchResult result = ledger::SearchBooks(basicPath, query);
    for (const QString& file : result.unreadableFiles)
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QStringLiteral("読めない伝票ファイルがあります（検索していません）: %1").arg(file)));

    // Written in blocks: a long result never needs a second copy in memory.
    QByteArray buffer;
    buffer.reserve(1 << 16);
    // Lines are appended as UTF-8. Once the buffer passes 32 KB it is written and emptied, so it
    // stays near the 64 KB reserved.
    ledger::SearchCsvLines(result, [&buffer](const QString& line) {
        buffer += line.toUtf8();
        if (buffer.size() > (1 << 15)) {
            writeBytes(buffer);
            buffer.resize(0);
        }
    });
    writeBytes(buffer);
    return 0;
}

int RunSearchCommand(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    SearchArguments a;
    QString data;
    bool search = false;
    // Each value option maps to the field it fills; a repeated option overwrites it, so the last
    // value is kept.
    const std::pair<const char*, QString*> withValue[] = {
        {"--data", &data}, {"--from", &a.from}, {"--to", &a.to},
        {"--min", &a.min}, {"--max", &a.max},   {"--account", &a.account},
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--search")) {
            search = true;
            continue;
        }
        bool known = false;
        for (const auto& [name, value] : withValue) {
            if (arg != QLatin1String(name))
                continue;
            if (i + 1 >= args.size())
                return bad(QStringLiteral("%1 の後に値がありません").arg(arg));
            *value = args[++i];
            // Marks --account as given by comparing the field's address.
            a.accountGiven |= value == &a.account;
            known = true;
        }
        // --text is the one option that collects values, in the order given, instead of
        // overwriting.
        if (!known && arg == QLatin1String("--text")) {
            if (i + 1 >= args.size())
                return bad(QStringLiteral("%1 の後に値がありません").arg(arg));
            a.texts << args[++i];
            known = true;
        }
        if (!known)
            return bad(QStringLiteral("不明な引数です: %1").arg(arg));
    }
    if (!search)
        return bad(QStringLiteral("--search がありません"));
    return RunSearch(FunctionM::DataFolderPath(data), a);
}
