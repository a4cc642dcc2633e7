// The hledger / ledger journal (UTF-8): account declarations, the
// carried-forward balances as transactions, one transaction per slip.
#include "ExportCommon.h"

#include "MonthText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

namespace ledger {

using namespace exporting;

namespace {

// An account name as the journal can hold it: a ":" would open a sub-account;
// hledger takes every Unicode space (U+3000, the no-break space) for a space,
// and two of them, or a tab, end the name; a leading "*" or "!" is a
// posting's status mark, brackets around the name make a virtual posting, a
// leading ";" a comment. Different names may come out the same: the journal
// keeps them apart (HledgerJournal::account).
QString safeAccountName(const QString& name) {
    QString out = OneLine(name);
    for (QChar& c : out)
        if (c.isSpace())
            c = QLatin1Char(' ');
    out.replace(QLatin1Char(':'), QStringLiteral("："));
    while (out.contains(QLatin1String("  ")))
        out.replace(QLatin1String("  "), QLatin1String(" "));
    out = out.trimmed();
    static const std::pair<QChar, QChar> leading[] = {
        {u'(', u'（'}, {u'[', u'［'}, {u';', u'；'}, {u'*', u'＊'}, {u'!', u'！'}};
    for (const auto& [ascii, wide] : leading)
        if (out.startsWith(ascii))
            out[0] = wide;
    if (out.endsWith(QLatin1Char(')')))
        out.back() = QChar(u'）');
    if (out.endsWith(QLatin1Char(']')))
        out.back() = QChar(u'］');
    if (out.isEmpty())
        out = QStringLiteral("（名前なし）");
    return out;
}

// An account of the journal: its name there and its balance so far.
struct JournalAccount {
    QByteArray name;
    qint64 balance = 0; // debit side
    char type = 0;      // hledger's account type from its 科目区分 (A, L, E, R, X); 0: none
};

class HledgerJournal {
  public:
    explicit HledgerJournal(ExportResult& result) : m_result(result) {
        m_owners.insert(DifferenceAccount(), QString()); // the differences' own
    }

    // The account by its name in the books, declared once. A name the
    // journal cannot hold as it stands is written otherwise; one that would
    // come out as another account's name ("未払:金" beside "未払：金") is kept
    // apart by a number. Either is noted once.
    JournalAccount& account(const QString& name) {
        auto it = m_accounts.find(name);
        if (it != m_accounts.end())
            return it->second;
        const QString safe = safeAccountName(name);
        QString written = safe;
        for (int n = 2; m_owners.contains(written); ++n)
            written = safe + QStringLiteral("（%1）").arg(n);
        if (written != safe) {
            const QString other = safe == DifferenceAccount()
                                      ? QStringLiteral("差額を計上する「%1」").arg(safe)
                                      : QStringLiteral("「%1」").arg(m_owners.value(safe));
            m_result.notes << QStringLiteral(
                                  "勘定科目名を書き換えました: 「%1」→「%2」 (%3と同じ名前になるため)")
                                  .arg(name, written, other);
        } else if (safe != name) {
            m_result.notes << QStringLiteral("勘定科目名を書き換えました: 「%1」→「%2」").arg(name, safe);
        }
        m_owners.insert(written, name);
        m_result.accountNames.insert(name, written);
        JournalAccount& account = m_accounts.emplace(name, JournalAccount{written.toUtf8()}).first->second;
        m_declared.push_back(&account);
        return account;
    }

    // The chart's accounts, declared in chart order. A name the journal holds
    // as it stands keeps it: one that has to be written otherwise gives way.
    void declareChart(const std::vector<ChartAccount>& accounts) {
        for (const bool asItStands : {true, false})
            for (const ChartAccount& a : accounts)
                if ((safeAccountName(a.name) == a.name) == asItStands)
                    account(a.name);
        m_declared.clear();
        for (const ChartAccount& a : accounts)
            if (JournalAccount* known = &m_accounts.find(a.name)->second;
                std::find(m_declared.begin(), m_declared.end(), known) == m_declared.end())
                m_declared.push_back(known);
    }

    // The account of every difference (貸借差額), declared when first used;
    // an account of the books by the same name is another account.
    JournalAccount& differenceAccount() {
        if (!m_difference) {
            m_difference = std::make_unique<JournalAccount>(JournalAccount{DifferenceAccount().toUtf8()});
            m_declared.push_back(m_difference.get());
        }
        return *m_difference;
    }

    // A transaction: header, then postings (account, whole yen, comment).
    struct Posting {
        JournalAccount* account;
        qint64 yen;
        const QByteArray* comment = nullptr;
    };
    void transaction(int year, int month, int day, const QByteArray& code, const QByteArray& description,
                     const QByteArray& headerComment, const std::vector<Posting>& postings) {
        // Written straight into room made beforehand: a year of busy months
        // is millions of short pieces.
        qsizetype need = 32 + code.size() + description.size() + headerComment.size();
        for (const Posting& p : postings)
            need += 48 + p.account->name.size() + (p.comment ? p.comment->size() : 0);
        if (m_body.size() - m_used < need)
            m_body.resize(m_used + need + std::max<qsizetype>(m_body.size() / 2, 1 << 16));
        char* const begin = m_body.data();
        char* out = begin + m_used;
        auto put = [&out](const char* text, qsizetype n) {
            std::memcpy(out, text, static_cast<size_t>(n));
            out += n;
        };
        auto putBytes = [&put](const QByteArray& bytes) { put(bytes.constData(), bytes.size()); };
        auto putNumber = [&out](qint64 value) { out = std::to_chars(out, out + 24, value).ptr; };
        auto putTwo = [&out](int value) {
            *out++ = static_cast<char>('0' + value / 10);
            *out++ = static_cast<char>('0' + value % 10);
        };
        putNumber(year);
        *out++ = '-';
        putTwo(month);
        *out++ = '-';
        putTwo(day);
        if (!code.isEmpty()) {
            put(" (", 2);
            putBytes(code);
            *out++ = ')';
        }
        if (!description.isEmpty()) {
            *out++ = ' ';
            putBytes(description);
        }
        if (!headerComment.isEmpty()) {
            put("  ; ", 4);
            putBytes(headerComment);
        }
        *out++ = '\n';
        for (const Posting& p : postings) {
            put("    ", 4);
            putBytes(p.account->name);
            put("  ", 2);
            putNumber(p.yen);
            put(" JPY", 4);
            if (p.comment && !p.comment->isEmpty()) {
                put("  ; ", 4);
                putBytes(*p.comment);
            }
            *out++ = '\n';
            p.account->balance = AddYen(p.account->balance, p.yen);
        }
        *out++ = '\n';
        m_used = out - begin;
    }

    // A month is written into a part of its own, with room for what it will
    // add: a long period is never copied over and over as it grows.
    void startPart(qint64 bytes) {
        closePart();
        m_body.resize(bytes);
    }

    // The file's parts: the header and the declarations, then the months.
    QByteArrayList finish(const QByteArray& header) {
        QByteArray head = header;
        for (const JournalAccount* account : m_declared)
            head += declaration(*account);
        head += '\n';
        closePart();
        QByteArrayList parts{head};
        for (QByteArray& part : m_parts)
            parts << std::move(part);
        return parts;
    }

  private:
    // An account's directive line.
    static QByteArray declaration(const JournalAccount& account) {
        return "account " + account.name +
               (account.type ? QByteArray("  ; type:") + account.type : QByteArray()) + '\n';
    }

    ExportResult& m_result;
    std::map<QString, JournalAccount> m_accounts; // nodes stay put: postings point at them
    std::unique_ptr<JournalAccount> m_difference;
    QHash<QString, QString> m_owners; // journal name -> the books' name it stands for
    std::vector<const JournalAccount*> m_declared;
    void closePart() {
        m_body.truncate(m_used);
        if (!m_body.isEmpty())
            m_parts.push_back(std::move(m_body));
        m_body = QByteArray();
        m_used = 0;
    }
    QByteArray m_body; // the part being written: its first m_used bytes
    qsizetype m_used = 0;
    std::vector<QByteArray> m_parts;
};

// The balances of a carried-forward file as a transaction: each account's
// debit-side balance less what it holds already (nothing at the start), the
// rest to 貸借差額.
void carriedTransaction(HledgerJournal& journal, ExportResult& result, const std::vector<Carried>& carried,
                        Month month, const QByteArray& description) {
    std::vector<HledgerJournal::Posting> postings;
    qint64 sum = 0;
    for (const Carried& c : carried) {
        JournalAccount& account = journal.account(c.account.name);
        const qint64 change = SubtractYen(c.present ? c.debitSide() : 0, account.balance);
        if (change == 0)
            continue;
        postings.push_back({&account, change});
        sum = AddYen(sum, change);
    }
    if (sum != 0) {
        postings.push_back({&journal.differenceAccount(), -sum});
        result.differences = true;
        result.notes << QStringLiteral(
                            "%1 の繰越残高の借方と貸方が一致しません: 差額 %2 を %3 に計上しました")
                            .arg(month.argument(), FormatYen(sum), DifferenceAccount());
    }
    if (!postings.empty())
        journal.transaction(month.year, month.month, 1, {}, description, {}, postings);
}

// A books text in a comment of the journal, as a tag's value: a comma would
// end the value and start another tag (a "date:" tag moves the posting), and
// a bracketed date ("[3/31]", "[=2031/02/03]") anywhere in a posting's
// comment is its date for hledger (at the comment's start, for ledger too):
// the brackets are written full-width.
QString commentText(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char(','))
            c = QChar(u'，');
        else if (c == QLatin1Char('['))
            c = QChar(u'［');
        else if (c == QLatin1Char(']'))
            c = QChar(u'］');
    }
    return text.trimmed();
}

// Texts of a month decoded once, made safe for one line of the journal.
class HledgerTexts {
  public:
    // A description: ";" would start a comment.
    const QByteArray& description(BookText bytes) {
        return lookup(m_descriptions, bytes, [](QString t) {
            t.replace(QLatin1Char(';'), QStringLiteral("；"));
            return t.trimmed();
        });
    }
    // A tag's value (a comment's text): see commentText.
    const QByteArray& tagValue(BookText bytes) {
        return lookup(m_values, bytes, [](const QString& t) { return commentText(t); });
    }
    void clear() {
        m_descriptions.clear();
        m_values.clear();
    }

  private:
    template <typename Make>
    const QByteArray& lookup(std::unordered_map<std::string_view, QByteArray>& map, BookText bytes,
                             Make make) {
        auto it = map.find(bytes);
        if (it == map.end())
            it = map.emplace(bytes, make(OneLine(DecodeText(bytes))).toUtf8()).first;
        return it->second;
    }
    std::unordered_map<std::string_view, QByteArray> m_descriptions, m_values;
};

QByteArray postingComment(HledgerTexts& texts, const SlipLineRecord& l) {
    QByteArray comment;
    const std::pair<const char*, BookText> tags[] = {
        {"摘要", l.description}, {"摘要2", l.text2}, {"部門", l.division}};
    for (const auto& [name, bytes] : tags) {
        const QByteArray& value = texts.tagValue(bytes);
        if (value.isEmpty())
            continue;
        if (!comment.isEmpty())
            comment += ", ";
        comment += name;
        comment += ": ";
        comment += value;
    }
    return comment;
}

// The journal written a month at a time, each slip a transaction.
class HledgerWriter {
  public:
    HledgerWriter(ExportResult& result, const Chart& chart, const Classification* classes)
        : m_result(result), m_chart(chart), m_journal(result) {
        m_journal.declareChart(chart.Accounts());
        // Each chart account declared with the type its 区分 gives, so that
        // hledger's bs and is can check the 決算書.
        if (classes)
            for (const ChartAccount& account : chart.Accounts())
                if (const ClassifiedAccount* c = classes->find(account.name))
                    m_journal.account(account.name).type = HledgerType(c->cls);
    }

    // The month's carried-forward balances where they open the period or a
    // fiscal year, then its slips in the journal's order.
    void month(Month m, const ParsedMonth& month, bool first) {
        if (first) {
            carriedTransaction(m_journal, m_result, CarriedOf(month, m_chart), m,
                               m.month == 4 ? QByteArrayLiteral("前期繰越") : QByteArrayLiteral("前月繰越"));
        } else if (m.month == 4 && month.carriedForwardFileState() == FileState::Read) {
            // A new fiscal year starts from its own carried-forward balances
            // (the year's results closed into the balance-sheet accounts).
            carriedTransaction(m_journal, m_result, CarriedOf(month, m_chart), m,
                               QByteArrayLiteral("前期繰越"));
        }
        m_texts.clear();
        m_accounts.clear();
        m_journal.startPart(static_cast<qint64>(month.slips().lines.size()) * 220 + 4096);
        const QByteArray monthCode = MonthArgument(month.monthText()).toLatin1();
        for (const JournalSlip& js : JournalSlipOrder(month))
            slip(m, month, js, monthCode);
    }

    QByteArrayList finish(const QByteArray& header) { return m_journal.finish(header); }

  private:
    void slip(Month m, const ParsedMonth& month, const JournalSlip& js, const QByteArray& monthCode) {
        const SlipFile& file = month.slips();
        const SlipRecord& slip = file.slips[static_cast<size_t>(js.index)];
        const std::span<const SlipLineRecord> lines = file.linesOf(slip);
        m_postings.clear();
        m_comments.clear();
        m_comments.reserve(lines.size()); // postings point at them
        m_lineOfComment = nullptr;
        qint64 debit = 0, credit = 0;
        for (const SlipLineRecord& l : lines)
            linePostings(month, slip, l, debit, credit);
        if (debit != credit) {
            m_postings.push_back({&m_journal.differenceAccount(), SubtractYen(credit, debit)});
            m_result.differences = true;
            m_result.notes << UnbalancedNote(month, slip.number, debit, credit,
                                             QStringLiteral("に計上しました"));
        }
        if (m_postings.empty())
            return;
        QByteArray dateComment;
        if (js.late) {
            const QString dateText = OneLine(DecodeText(lines.front().date));
            dateComment = "日付: " + commentText(dateText).toUtf8();
            m_result.notes << LateDateNote(month, slip.number, dateText);
        }
        QByteArray code = monthCode + '-';
        AppendNumber(code, slip.number);
        m_journal.transaction(m.year, m.month, js.day, code, m_texts.description(lines.front().description),
                              dateComment, m_postings);
        ++m_result.slips;
    }

    // A line's postings: a side with an amount text and an account.
    void linePostings(const ParsedMonth& month, const SlipRecord& slip, const SlipLineRecord& l,
                      qint64& debit, qint64& credit) {
        const QByteArray* comment = nullptr;
        const std::pair<bool, const BookText*> sides[] = {{true, &l.debitAccount}, {false, &l.creditAccount}};
        for (const auto& [debitSide, account] : sides) {
            const BookText amountText = debitSide ? l.debitAmount : l.creditAmount;
            if (amountText.empty())
                continue;
            const qint64 yen = (debitSide ? l.debitValue : l.creditValue).rounded();
            if (account->empty()) {
                if (yen != 0)
                    m_result.notes << QStringLiteral("%1 の %2 行目: %3の金額 %4 に科目がありません")
                                          .arg(SlipName(month, slip.number))
                                          .arg(l.number)
                                          .arg(debitSide ? QStringLiteral("借方") : QStringLiteral("貸方"),
                                               FormatYen(yen));
                continue;
            }
            if (const Amount& v = debitSide ? l.debitValue : l.creditValue; v.fraction != 0)
                m_result.notes << FractionNote(month, slip.number, l.number, debitSide, amountText, yen);
            if (!comment)
                comment = commentOf(l);
            m_postings.push_back({&accountOf(*account), debitSide ? yen : -yen, comment});
            (debitSide ? debit : credit) = AddYen(debitSide ? debit : credit, yen);
        }
    }

    // The comment of a line's postings; the lines of a slip mostly share their texts.
    const QByteArray* commentOf(const SlipLineRecord& l) {
        const SlipLineRecord* previous = m_lineOfComment;
        m_lineOfComment = &l;
        if (previous && previous->description == l.description && previous->text2 == l.text2 &&
            previous->division == l.division)
            return &m_comments.back();
        return &m_comments.emplace_back(postingComment(m_texts, l));
    }

    JournalAccount& accountOf(BookText bytes) {
        auto it = m_accounts.find(bytes);
        if (it == m_accounts.end())
            it = m_accounts.emplace(bytes, &m_journal.account(DecodeText(bytes))).first;
        return *it->second;
    }

    ExportResult& m_result;
    const Chart& m_chart;
    HledgerJournal m_journal;
    HledgerTexts m_texts;
    std::unordered_map<std::string_view, JournalAccount*> m_accounts; // of the month in hand
    std::vector<QByteArray> m_comments;                               // of the slip in hand
    const SlipLineRecord* m_lineOfComment = nullptr;                  // the line of the last comment
    std::vector<HledgerJournal::Posting> m_postings;
};

} // namespace

ExportResult ExportHledger(const QString& basicPath, const Chart& chart, Month from, Month to,
                           const ExportProgress& progress, const Classification* classes) {
    ExportResult result;
    HledgerWriter writer(result, chart, classes);
    ForEachMonth(basicPath, from, to, progress, result,
                 [&](Month m, const ParsedMonth& month) { writer.month(m, month, m == from); });
    if (result.monthsWithBooks == 0 && result.ok())
        result.nothing = NoBooksText(from, to);
    if (!result.ok())
        return result;
    // Every amount is whole yen: JPY declared (hledger's strict check wants
    // it) with no format, so that both engines show it without decimals.
    const QString header = QStringLiteral("; 総勘定元帳の仕訳 %1 〜 %2 (hledger / ledger 形式、金額は円)\n\n"
                                          "commodity JPY\n\n")
                               .arg(from.argument(), to.argument());
    result.parts = writer.finish(header.toUtf8());
    return result;
}

} // namespace ledger
