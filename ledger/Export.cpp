#include "Export.h"

#include "CsvEncoding.h"
#include "FunctionM.h"
#include "MonthText.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

namespace ledger {

namespace {

// ---- shared --------------------------------------------------------------------

// The day a slip's first line's date gives: its last two characters as a
// number, as the ledger reads them; 0 when there is none.
int dayOfDate(BookText date) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const size_t n = date.size();
    if (n >= 2 && digit(date[n - 1]) && digit(date[n - 2]))
        return (date[n - 2] - '0') * 10 + (date[n - 1] - '0');
    if (n == 1 && digit(date[0]))
        return date[0] - '0';
    const QString text = DecodeText(date);
    const double v = FunctionM::TextToNumber(QStringView(text).right(std::min<qsizetype>(2, text.size())));
    if (!std::isfinite(v) || v < 1 || v > 99)
        return 0;
    return static_cast<int>(std::trunc(v));
}

int yearOf(const ParsedMonth& month) {
    return MonthYear(month.monthText()).toInt();
}
int monthOf(const ParsedMonth& month) {
    return MonthMonth(month.monthText()).toInt();
}

// A books text on one line: control characters (a line break in a 摘要) become spaces.
QString oneLine(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            c = QLatin1Char(' ');
    return out;
}

void appendNumber(QByteArray& out, qint64 value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end - buffer);
}

void appendTwoDigits(QByteArray& out, int value) {
    out.append(static_cast<char>('0' + value / 10));
    out.append(static_cast<char>('0' + value % 10));
}

// "2026-04-05" (separator '-') or "2026/04/05" (separator '/').
void appendDate(QByteArray& out, int year, int month, int day, char separator) {
    appendNumber(out, year);
    out.append(separator);
    appendTwoDigits(out, month);
    out.append(separator);
    appendTwoDigits(out, day);
}

// "2026-04 の伝票 3": how a slip is named in messages.
QString slipName(const ParsedMonth& month, int slip) {
    return QStringLiteral("%1 の伝票 %2").arg(MonthArgument(month.monthText())).arg(slip);
}

// A slip whose sides differ is written anyway, its difference on the
// difference account; `where` says how the target format carries it.
QString unbalancedNote(const ParsedMonth& month, int slip, Yen debit, Yen credit, const QString& where) {
    return QStringLiteral("%1 の借方と貸方が一致しません (借方 %2、貸方 %3): 差額を %4 %5")
        .arg(slipName(month, slip), FormatYen(debit), FormatYen(credit), DifferenceAccount(), where);
}

// An amount with a fraction is written in whole yen, rounded as the ledger
// shows the line; the ledger's running balance rounds the sum instead, so the
// two may part by a yen.
QString fractionNote(const ParsedMonth& month, int slip, int line, bool debitSide, BookText text,
                     qint64 yen) {
    return QStringLiteral("%1 の %2 行目: %3金額「%4」を %5 円として書き出しました (1 円未満は四捨五入)")
        .arg(slipName(month, slip))
        .arg(line)
        .arg(debitSide ? QStringLiteral("借方") : QStringLiteral("貸方"), DecodeText(text), FormatYen(yen));
}

bool hasBooks(const ParsedMonth& month) {
    return month.slipFileState() != FileState::Missing ||
           month.carriedForwardFileState() != FileState::Missing;
}

// "2026-04 〜 2026-06", or "2026-04" for one month.
QString periodText(Month from, Month to) {
    return from == to ? from.argument() : QStringLiteral("%1 〜 %2").arg(from.argument(), to.argument());
}
QString noBooksText(Month from, Month to) {
    return QStringLiteral("%1 には帳簿がありません").arg(periodText(from, to));
}

// The months from .. to, each read in turn; the progress callback after each.
template <typename PerMonth>
void forEachMonth(const QString& basicPath, Month from, Month to, const ExportProgress& progress,
                  ExportResult& result, PerMonth&& perMonth) {
    int total = 0;
    for (Month m = from; m <= to; m = m.next()) {
        ++total;
        if (m.year == Month::kLastYear && m.month == 12)
            break;
    }
    int done = 0;
    for (Month m = from; m <= to; m = m.next()) {
        const auto month = ParsedMonth::Load(basicPath, m.label());
        result.unreadableFiles << month->unreadableFiles();
        result.monthsWithBooks += hasBooks(*month);
        perMonth(m, *month);
        ++done;
        if (progress && !progress(done, total)) {
            result.stopped = true;
            break;
        }
        if (m.year == Month::kLastYear && m.month == 12)
            break;
    }
}

// The carried-forward figures of every chart account, as the ledger's
// carried-forward row reads them; on the debit side (debit minus credit).
struct Carried {
    ChartAccount account;
    bool present = false;
    qint64 debit = 0, credit = 0;
    qint64 debitSide() const { return SubtractYen(debit, credit); }
};
std::vector<Carried> carriedOf(const ParsedMonth& month, const Chart& chart) {
    std::vector<Carried> out;
    for (const ChartAccount& account : chart.Accounts()) {
        Carried c;
        c.account = account;
        for (const CarriedForwardRecord& record : month.carriedForward())
            if (DecodeText(record.name) == account.name) {
                c.present = true;
                break;
            }
        if (c.present) {
            const LedgerFigures f = ComputeLedgerFigures(month, account.name, account.colorCode);
            c.debit = f.carriedDebit;
            c.credit = f.carriedCredit;
        }
        out.push_back(c);
    }
    return out;
}

// ---- hledger / ledger -----------------------------------------------------------

// An account name as the journal can hold it: a ":" would open a sub-account;
// hledger takes every Unicode space (U+3000, the no-break space) for a space,
// and two of them, or a tab, end the name; a leading "*" or "!" is a
// posting's status mark, brackets around the name make a virtual posting, a
// leading ";" a comment. Different names may come out the same: the journal
// keeps them apart (HledgerJournal::account).
QString safeAccountName(const QString& name) {
    QString out = oneLine(name);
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
            it = map.emplace(bytes, make(oneLine(DecodeText(bytes))).toUtf8()).first;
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

} // namespace

// ---- the journal's order ------------------------------------------------------

std::vector<JournalSlip> JournalSlipOrder(const ParsedMonth& month) {
    const int lastDay = QDate(yearOf(month), monthOf(month), 1).daysInMonth();
    const SlipFile& file = month.slips();
    std::vector<JournalSlip> order;
    order.reserve(file.slips.size());
    for (size_t i = 0; i < file.slips.size(); ++i) {
        const SlipRecord& slip = file.slips[i];
        if (slip.lineCount == 0)
            continue;
        const int day = dayOfDate(file.lines[static_cast<size_t>(slip.firstLine)].date);
        const bool late = day < 1 || day > lastDay;
        order.push_back({static_cast<int>(i), late ? lastDay : day, late});
    }
    // Within a day the file's order; the late slips after the last day's.
    auto key = [](const JournalSlip& s) { return s.late ? 32 : s.day; };
    std::stable_sort(order.begin(), order.end(),
                     [&key](const JournalSlip& a, const JournalSlip& b) { return key(a) < key(b); });
    return order;
}

QString DifferenceAccount() {
    return QStringLiteral("貸借差額");
}

ExportResult ExportHledger(const QString& basicPath, const Chart& chart, Month from, Month to,
                           const ExportProgress& progress, const Classification* classes) {
    ExportResult result;
    HledgerJournal journal(result);
    journal.declareChart(chart.Accounts());
    // Each chart account declared with the type its 区分 gives, so that
    // hledger's bs and is can check the 決算書.
    if (classes)
        for (const ChartAccount& account : chart.Accounts())
            if (const ClassifiedAccount* c = classes->find(account.name))
                journal.account(account.name).type = HledgerType(c->cls);
    HledgerTexts texts;
    std::unordered_map<std::string_view, JournalAccount*> accounts; // of the month in hand
    std::vector<QByteArray> comments;                               // of the slip in hand

    forEachMonth(basicPath, from, to, progress, result, [&](Month m, const ParsedMonth& month) {
        if (m == from) {
            carriedTransaction(journal, result, carriedOf(month, chart), m,
                               m.month == 4 ? QByteArrayLiteral("前期繰越") : QByteArrayLiteral("前月繰越"));
        } else if (m.month == 4 && month.carriedForwardFileState() == FileState::Read) {
            // A new fiscal year starts from its own carried-forward balances
            // (the year's results closed into the balance-sheet accounts).
            carriedTransaction(journal, result, carriedOf(month, chart), m, QByteArrayLiteral("前期繰越"));
        }
        texts.clear();
        accounts.clear();
        journal.startPart(static_cast<qint64>(month.slips().lines.size()) * 220 + 4096);
        auto accountOf = [&](BookText bytes) -> JournalAccount& {
            auto it = accounts.find(bytes);
            if (it == accounts.end())
                it = accounts.emplace(bytes, &journal.account(DecodeText(bytes))).first;
            return *it->second;
        };
        const SlipFile& file = month.slips();
        const QByteArray monthCode = MonthArgument(month.monthText()).toLatin1();
        std::vector<HledgerJournal::Posting> postings;
        for (const JournalSlip& js : JournalSlipOrder(month)) {
            const SlipRecord& slip = file.slips[static_cast<size_t>(js.index)];
            const std::span<const SlipLineRecord> lines = file.linesOf(slip);
            postings.clear();
            comments.clear();
            comments.reserve(lines.size()); // postings point at them
            const SlipLineRecord* lineOfComment = nullptr;
            qint64 debit = 0, credit = 0;
            for (const SlipLineRecord& l : lines) {
                const QByteArray* comment = nullptr;
                const std::pair<bool, const BookText*> sides[] = {{true, &l.debitAccount},
                                                                  {false, &l.creditAccount}};
                for (const auto& [debitSide, account] : sides) {
                    const BookText amountText = debitSide ? l.debitAmount : l.creditAmount;
                    if (amountText.empty())
                        continue;
                    const qint64 yen = (debitSide ? l.debitValue : l.creditValue).rounded();
                    if (account->empty()) {
                        if (yen != 0)
                            result.notes
                                << QStringLiteral("%1 の %2 行目: %3の金額 %4 に科目がありません")
                                       .arg(slipName(month, slip.number))
                                       .arg(l.number)
                                       .arg(debitSide ? QStringLiteral("借方") : QStringLiteral("貸方"),
                                            FormatYen(yen));
                        continue;
                    }
                    if (const Amount& v = debitSide ? l.debitValue : l.creditValue; v.fraction != 0)
                        result.notes << fractionNote(month, slip.number, l.number, debitSide, amountText,
                                                     yen);
                    if (!comment) {
                        // The lines of a slip mostly share their texts.
                        const SlipLineRecord* previous = lineOfComment;
                        if (previous && previous->description == l.description &&
                            previous->text2 == l.text2 && previous->division == l.division)
                            comment = &comments.back();
                        else
                            comment = &comments.emplace_back(postingComment(texts, l));
                        lineOfComment = &l;
                    }
                    postings.push_back({&accountOf(*account), debitSide ? yen : -yen, comment});
                    (debitSide ? debit : credit) = AddYen(debitSide ? debit : credit, yen);
                }
            }
            if (debit != credit) {
                postings.push_back({&journal.differenceAccount(), SubtractYen(credit, debit)});
                result.differences = true;
                result.notes << unbalancedNote(month, slip.number, debit, credit,
                                               QStringLiteral("に計上しました"));
            }
            if (postings.empty())
                continue;
            QByteArray dateComment;
            if (js.late) {
                const QString dateText = oneLine(DecodeText(lines.front().date));
                dateComment = "日付: " + commentText(dateText).toUtf8();
                result.notes << QStringLiteral(
                                    "%1 の日付「%2」はその月の日ではありません: 月末の日付で書き出しました")
                                    .arg(slipName(month, slip.number), dateText);
            }
            QByteArray code = monthCode + '-';
            appendNumber(code, slip.number);
            journal.transaction(m.year, m.month, js.day, code, texts.description(lines.front().description),
                                dateComment, postings);
            ++result.slips;
        }
    });
    if (result.monthsWithBooks == 0 && result.ok())
        result.nothing = noBooksText(from, to);
    if (!result.ok())
        return result;
    // Every amount is whole yen: JPY declared (hledger's strict check wants
    // it) with no format, so that both engines show it without decimals.
    const QString header = QStringLiteral("; 総勘定元帳の仕訳 %1 〜 %2 (hledger / ledger 形式、金額は円)\n\n"
                                          "commodity JPY\n\n")
                               .arg(from.argument(), to.argument());
    result.parts = journal.finish(header.toUtf8());
    return result;
}

// ---- 弥生 -----------------------------------------------------------------------

namespace {

// A text in CP932, or the character it cannot hold.
struct Cp932Text {
    QString text;
    QByteArray bytes;
    QString badCharacter; // not empty: refused
};
Cp932Text toCp932(const QString& text) {
    Cp932Text out;
    out.text = text;
    const EncodedCsv encoded = EncodeCsv(text, CsvEncoding::Cp932);
    if (encoded.ok())
        out.bytes = encoded.bytes;
    else
        out.badCharacter = encoded.badCharacter;
    return out;
}

// The first `limit` bytes of CP932 text, never half a double-byte character.
QByteArray cutCp932(const QByteArray& bytes, int limit) {
    int i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int width = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return bytes.left(i);
}

// A CSV field: quoted when it holds a comma or a quote.
void appendField(QByteArray& out, const QByteArray& field) {
    if (field.contains(',') || field.contains('"')) {
        QByteArray quoted = field;
        quoted.replace("\"", "\"\"");
        out += '"' + quoted + '"';
    } else {
        out += field;
    }
}

int digitsOf(qint64 value) {
    char buffer[24];
    return static_cast<int>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

// Bytes written straight into room made beforehand, a part per month: a year
// of busy months is millions of short fields.
class ByteRoom {
  public:
    char* make(qsizetype need) {
        if (m_bytes.size() - m_used < need)
            m_bytes.resize(m_used + need + std::max<qsizetype>(m_bytes.size() / 2, 1 << 20));
        return m_bytes.data() + m_used;
    }
    void done(const char* end) { m_used = end - m_bytes.constData(); }
    // Starts a new part once the current one is big.
    void nextPart() {
        if (m_used < (8 << 20))
            return;
        m_bytes.truncate(m_used);
        m_parts << std::move(m_bytes);
        m_bytes = QByteArray();
        m_used = 0;
    }
    QByteArrayList parts() {
        m_bytes.truncate(m_used);
        m_parts << std::move(m_bytes);
        m_used = 0;
        return std::move(m_parts);
    }

  private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
    QByteArrayList m_parts;
};

struct YayoiRefusal {
    QString message;
};

class YayoiTexts {
  public:
    const Cp932Text& operator()(BookText bytes) {
        auto it = m_texts.find(bytes);
        if (it == m_texts.end())
            it = m_texts.emplace(bytes, toCp932(oneLine(DecodeText(bytes)).trimmed())).first;
        return it->second;
    }
    void clear() { m_texts.clear(); }

  private:
    std::unordered_map<std::string_view, Cp932Text> m_texts;
};

struct YayoiSide {
    QByteArray account; // CP932
    qint64 yen = 0;
};

} // namespace

ExportResult ExportYayoi(const QString& basicPath, const Chart& chart, Month from, Month to,
                         const ExportProgress& progress) {
    (void)chart;
    ExportResult result;
    ByteRoom room;
    YayoiTexts texts;
    const Cp932Text difference = toCp932(DifferenceAccount());
    try {
        forEachMonth(basicPath, from, to, progress, result, [&](Month m, const ParsedMonth& month) {
            texts.clear();
            room.nextPart();
            const SlipFile& file = month.slips();
            for (const JournalSlip& js : JournalSlipOrder(month)) {
                const SlipRecord& slip = file.slips[static_cast<size_t>(js.index)];
                const std::span<const SlipLineRecord> lines = file.linesOf(slip);
                auto where = [&](int line) {
                    return QStringLiteral("%1 の %2 行目").arg(slipName(month, slip.number)).arg(line);
                };
                // line 0: the slip as a whole (its 貸借差額 row).
                auto refuse = [&](int line, const QString& what) {
                    throw YayoiRefusal{QStringLiteral("弥生インポート形式に書き出せません: %1: %2")
                                           .arg(line > 0 ? where(line) : slipName(month, slip.number), what)};
                };
                struct Row {
                    YayoiSide debit, credit;
                    QByteArray description;
                };
                std::vector<Row> rows;
                qint64 debitSum = 0, creditSum = 0;
                for (const SlipLineRecord& l : lines) {
                    if (l.debitAccount.empty() && l.creditAccount.empty() && l.debitAmount.empty() &&
                        l.creditAmount.empty())
                        continue; // an empty line carries nothing
                    Row row;
                    const std::tuple<bool, BookText, BookText, const Amount*, YayoiSide*> sides[] = {
                        {true, l.debitAccount, l.debitAmount, &l.debitValue, &row.debit},
                        {false, l.creditAccount, l.creditAmount, &l.creditValue, &row.credit}};
                    for (const auto& [debitSide, accountBytes, amountText, value, side] : sides) {
                        const QString sideName = debitSide ? QStringLiteral("借方") : QStringLiteral("貸方");
                        const qint64 yen = amountText.empty() ? 0 : value->rounded();
                        if (accountBytes.empty()) {
                            if (yen != 0)
                                result.notes << QStringLiteral("%1: %2の金額 %3 に科目がありません")
                                                    .arg(where(l.number), sideName, FormatYen(yen));
                            continue;
                        }
                        const Cp932Text& account = texts(accountBytes);
                        if (!account.badCharacter.isEmpty())
                            refuse(l.number,
                                   QStringLiteral("%1科目「%2」に CP932 で表せない文字「%3」があります")
                                       .arg(sideName, account.text, account.badCharacter));
                        if (account.bytes.size() > kYayoiAccountBytes)
                            refuse(l.number,
                                   QStringLiteral("%1科目「%2」が %3 バイト (半角 %3 文字) を超えます")
                                       .arg(sideName, account.text)
                                       .arg(kYayoiAccountBytes));
                        if (!value->fits || yen < 0)
                            refuse(l.number, QStringLiteral("%1金額 %2 は負の金額か大きすぎる金額です")
                                                 .arg(sideName, DecodeText(amountText)));
                        if (digitsOf(yen) > kYayoiAmountDigits)
                            refuse(l.number, QStringLiteral("%1金額 %2 が %3 桁を超えます")
                                                 .arg(sideName, FormatYen(yen))
                                                 .arg(kYayoiAmountDigits));
                        if (value->fraction != 0)
                            result.notes
                                << fractionNote(month, slip.number, l.number, debitSide, amountText, yen);
                        side->account = account.bytes;
                        side->yen = yen;
                        (debitSide ? debitSum : creditSum) += yen;
                    }
                    // 摘要, then 摘要2 where the column has room.
                    const Cp932Text& description = texts(l.description);
                    const Cp932Text& text2 = texts(l.text2);
                    for (const Cp932Text* t : {&description, &text2})
                        if (!t->badCharacter.isEmpty())
                            refuse(l.number,
                                   QStringLiteral("摘要「%1」に CP932 で表せない文字「%2」があります")
                                       .arg(t->text, t->badCharacter));
                    QByteArray whole = description.bytes;
                    if (!text2.bytes.isEmpty())
                        whole += (whole.isEmpty() ? QByteArray() : QByteArrayLiteral(" ")) + text2.bytes;
                    row.description = whole.size() <= kYayoiDescriptionBytes
                                          ? whole
                                          : cutCp932(whole, kYayoiDescriptionBytes);
                    if (row.description.size() < whole.size())
                        result.notes << QStringLiteral("%1: 摘要を %2 バイトで切りました: %3")
                                            .arg(where(l.number))
                                            .arg(kYayoiDescriptionBytes)
                                            .arg(description.text + (text2.text.isEmpty()
                                                                         ? QString()
                                                                         : QLatin1Char(' ') + text2.text));
                    rows.push_back(row);
                }
                if (debitSum != creditSum) {
                    Row row;
                    YayoiSide& shortSide = debitSum < creditSum ? row.debit : row.credit;
                    shortSide.account = difference.bytes;
                    shortSide.yen = debitSum < creditSum ? creditSum - debitSum : debitSum - creditSum;
                    // Amounts of 11 digits each can differ by 12.
                    if (digitsOf(shortSide.yen) > kYayoiAmountDigits)
                        refuse(0, QStringLiteral("%1 %2 が %3 桁を超えます")
                                      .arg(DifferenceAccount(), FormatYen(shortSide.yen))
                                      .arg(kYayoiAmountDigits));
                    row.description = difference.bytes;
                    rows.push_back(row);
                    result.differences = true;
                    result.notes << unbalancedNote(month, slip.number, debitSum, creditSum,
                                                   QStringLiteral("の行にしました"));
                }
                if (rows.empty())
                    continue;
                if (js.late)
                    result.notes
                        << QStringLiteral(
                               "%1 の日付「%2」はその月の日ではありません: 月末の日付で書き出しました")
                               .arg(slipName(month, slip.number), oneLine(DecodeText(lines.front().date)));
                // Room for the rows: a quoted field may double.
                qsizetype need = 0;
                for (const Row& row : rows)
                    need += 96 + 2 * (row.debit.account.size() + row.credit.account.size() +
                                      row.description.size());
                char* const begin = room.make(need);
                char* out = begin;
                auto put = [&out](const char* text, qsizetype n) {
                    std::memcpy(out, text, static_cast<size_t>(n));
                    out += n;
                };
                auto putNumber = [&out](qint64 value) { out = std::to_chars(out, out + 24, value).ptr; };
                // A CSV field: quoted when it holds a comma or a quote.
                auto putField = [&](const QByteArray& field) {
                    if (!field.contains(',') && !field.contains('"')) {
                        put(field.constData(), field.size());
                        return;
                    }
                    *out++ = '"';
                    for (const char c : field) {
                        if (c == '"')
                            *out++ = '"';
                        *out++ = c;
                    }
                    *out++ = '"';
                };
                char date[16];
                char* dateEnd = std::to_chars(date, date + 8, m.year).ptr;
                for (const int part : {m.month, js.day}) {
                    *dateEnd++ = '/';
                    *dateEnd++ = static_cast<char>('0' + part / 10);
                    *dateEnd++ = static_cast<char>('0' + part % 10);
                }
                for (size_t i = 0; i < rows.size(); ++i) {
                    const Row& row = rows[i];
                    const char* flag = rows.size() == 1      ? "2111,"
                                       : i == 0              ? "2110,"
                                       : i + 1 < rows.size() ? "2100,"
                                                             : "2101,";
                    put(flag, 5);
                    putNumber(slip.number);
                    put(",,", 2);
                    put(date, dateEnd - date);
                    for (const YayoiSide* side : {&row.debit, &row.credit}) {
                        *out++ = ',';
                        putField(side->account);
                        put(",,,,", 4); // 補助科目, 部門, 税区分: not in these books
                        putNumber(side->yen);
                        *out++ = ','; // 税金額
                    }
                    *out++ = ',';
                    putField(row.description);
                    // 番号, 期日, タイプ (0: 仕訳), 生成元, 仕訳メモ, 付箋1, 付箋2, 調整
                    put(",,,0,,,0,0,no\r\n", 15);
                }
                room.done(out);
                ++result.slips;
            }
        });
    } catch (const YayoiRefusal& refusal) {
        result.refusal = refusal.message;
        result.notes.clear();
        return result;
    }
    // 弥生's journal holds slips alone: months with carried-forward balances
    // and no slip give it nothing.
    if (result.slips == 0 && result.ok())
        result.nothing = result.monthsWithBooks == 0
                             ? noBooksText(from, to)
                             : QStringLiteral("%1 の帳簿には伝票がありません").arg(periodText(from, to));
    if (result.ok())
        result.parts = room.parts();
    return result;
}

ExportResult ExportYayoiOpening(const QString& basicPath, const Chart& chart, int fiscalYear) {
    ExportResult result;
    const Month april{fiscalYear, 4};
    const auto month = ParsedMonth::Load(basicPath, april.label());
    result.unreadableFiles = month->unreadableFiles();
    if (!result.ok())
        return result;
    QByteArray out;
    qint64 sums[2] = {0, 0}; // 借方, 貸方: each row is at most 12 digits
    auto row = [&](const QByteArray& name, bool credit, qint64 balance) {
        appendDate(out, fiscalYear, 4, 1, '/');
        out += ',';
        appendField(out, name);
        out += ',';
        out += toCp932(credit ? QStringLiteral("貸方") : QStringLiteral("借方")).bytes;
        out += ",,,"; // 補助科目, 部門
        appendNumber(out, balance);
        out += "\r\n";
        sums[credit] += balance;
    };
    auto refuse = [&](const QString& account, const QString& what) {
        result.refusal =
            QStringLiteral("弥生の期首残高の形式に書き出せません: 勘定科目「%1」: %2").arg(account, what);
    };
    auto tooManyDigits = [](qint64 balance) {
        return QStringLiteral("残高 %1 が %2 桁を超えます")
            .arg(FormatYen(balance))
            .arg(kYayoiOpeningAmountDigits);
    };
    for (const Carried& c : carriedOf(*month, chart)) {
        if (!c.present)
            continue;
        const Cp932Text name = toCp932(c.account.name);
        if (!name.badCharacter.isEmpty()) {
            refuse(c.account.name,
                   QStringLiteral("CP932 で表せない文字「%1」があります").arg(name.badCharacter));
            return result;
        }
        if (name.bytes.size() > kYayoiAccountBytes) {
            refuse(c.account.name,
                   QStringLiteral("%1 バイト (半角 %1 文字) を超えます").arg(kYayoiAccountBytes));
            return result;
        }
        // The balance on the account's own side; one that went to the other
        // side is written there.
        const bool creditAccount = IsCreditBalance(c.account.colorCode);
        qint64 balance = creditAccount ? SubtractYen(c.credit, c.debit) : c.debitSide();
        bool credit = creditAccount;
        if (balance < 0) {
            balance = -balance;
            credit = !credit;
        }
        if (digitsOf(balance) > kYayoiOpeningAmountDigits) {
            refuse(c.account.name, tooManyDigits(balance));
            return result;
        }
        row(name.bytes, credit, balance);
        ++result.slips;
    }
    if (result.slips == 0) {
        result.nothing = QStringLiteral("%1 年度の期首残高 (%2 の繰越) がありません")
                             .arg(fiscalYear)
                             .arg(april.argument());
        return result;
    }
    // Balances whose sides do not agree: the difference on the short side,
    // as the journal exports post it.
    if (sums[0] != sums[1]) {
        const bool creditShort = sums[1] < sums[0];
        const qint64 difference = creditShort ? sums[0] - sums[1] : sums[1] - sums[0];
        if (digitsOf(difference) > kYayoiOpeningAmountDigits) {
            refuse(DifferenceAccount(), tooManyDigits(difference));
            return result;
        }
        result.notes
            << QStringLiteral(
                   "%1 の繰越残高の借方と貸方が一致しません (借方 %2、貸方 %3): 差額を %4 の行にしました")
                   .arg(april.argument(), FormatYen(sums[0]), FormatYen(sums[1]), DifferenceAccount());
        row(toCp932(DifferenceAccount()).bytes, creditShort, difference);
        result.differences = true;
    }
    result.parts = {out};
    return result;
}

} // namespace ledger
