#include "BooksCheck.h"

#include "FunctionM.h"
#include "LedgerCsv.h"
#include "MacJapanese.h"
#include "Month.h"
#include "MonthText.h"
#include "SlipRules.h"
#include "TrialBalance.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ledger {

namespace {

// A row's cell read back as the ledger reads it.
qint64 cellYen(const QString& text) {
    return CellAmountValue(text).rounded();
}

enum class Side { Debit, Credit };

// An amount the ledger counts as something other than it shows: a text that
// is not whole yen in digits, or one beyond 64 bits (the ledger stops it at
// the end of the range).
bool isBadAmount(BookText text, const Amount& value) {
    return !text.empty() && (!IsPlainAmount(text) || !value.fits);
}

// The date the ledger gives every line of a slip: the last five characters
// of its first line's date. It must be the file's month, one separator and a
// day of that month ("04/05" in April).
bool isDateOfMonth(const QString& date, const QString& monthText) {
    const QString d = date.size() > 5 ? date.right(5) : date;
    if (d.size() != 5)
        return false;
    auto digit = [&d](int i) { return d[i] >= QLatin1Char('0') && d[i] <= QLatin1Char('9'); };
    if (!digit(0) || !digit(1) || digit(2) || !digit(3) || !digit(4))
        return false;
    const std::optional<Month> month = Month::FromLabel(monthText);
    if (!month || d.left(2).toInt() != month->month)
        return false;
    const int day = d.mid(3, 2).toInt();
    const QDate first(month->year, month->month, 1);
    return first.isValid() && day >= 1 && day <= first.daysInMonth();
}

// Whether a slip's account text names an account of the chart, compared as
// the ledger compares it: as bytes when the name survives MacJapanese both
// ways, otherwise as decoded text. Answers are kept per text: a month repeats
// a few dozen names over thousands of lines.
class ChartNames {
  public:
    explicit ChartNames(const Chart& chart) {
        for (const ChartAccount& a : chart.Accounts()) {
            const QByteArray bytes = macjapanese::Encode(a.name);
            if (macjapanese::Decode(bytes) == a.name)
                m_bytes.insert(bytes.toStdString());
            else
                m_texts.insert(a.name);
        }
    }
    bool holds(BookText text) {
        const auto found = m_known.find(text);
        if (found != m_known.end())
            return found->second;
        const bool held = m_bytes.count(std::string(text)) > 0 ||
                          (!m_texts.isEmpty() && m_texts.contains(DecodeText(text)));
        m_known.emplace(text, held);
        return held;
    }

  private:
    std::unordered_set<std::string> m_bytes;
    QSet<QString> m_texts;
    std::unordered_map<BookText, bool> m_known;
};

// Amounts that each fit, in slips that each add up, can still take an
// account's month (its 累計 with the 繰越, or a column of the trial balance)
// beyond 64 bits: the figures stop at the end of the range, so it is named
// once for the month. Only months whose amounts come near the range are
// added up again.
void appendMonthSumsBeyondRange(const ParsedMonth& month, const Chart& chart, bool named,
                                std::vector<Finding>& findings) {
    if (named)
        return;       // an amount or a slip beyond the range is named already: the sums follow from it
    qint64 reach = 0; // every amount of the month, in size, added up
    auto take = [&reach](const Amount& a) { reach = AddYen(reach, a.yen < 0 ? -a.yen : a.yen); };
    for (const SlipLineRecord& l : month.slips().lines) {
        take(l.debitValue);
        take(l.creditValue);
    }
    for (const CarriedForwardRecord& r : month.carriedForward()) {
        take(PlainAmountValue(r.debit));
        take(PlainAmountValue(r.credit));
    }
    // A figure or a column sum is at most twice every amount added up (a balance counts both sides).
    if (reach < kAmountLimit / 4)
        return;
    const TrialBalance tb = BuildTrialBalance(month, chart);
    if (tb.fits)
        return;
    Finding f;
    f.kind = FindingKind::BadAmount;
    f.month = MonthArgument(month.monthText());
    f.debit = tb.total.cumulativeDebit;
    f.credit = tb.total.cumulativeCredit;
    f.detail = QStringLiteral("月の合計が大きすぎます");
    findings.push_back(f);
}

QString buttonText(int column, int row) {
    return QStringLiteral("%1列%2行").arg(column).arg(row);
}

} // namespace

QString FindingKindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::Unbalanced:
        return QStringLiteral("貸借不一致");
    case FindingKind::UnknownAccount:
        return QStringLiteral("未登録科目");
    case FindingKind::BadDate:
        return QStringLiteral("日付不正");
    case FindingKind::BadAmount:
        return QStringLiteral("金額不正");
    case FindingKind::CarriedMismatch:
        return QStringLiteral("繰越不一致");
    case FindingKind::DuplicateAccount:
        return QStringLiteral("重複科目");
    case FindingKind::NoAccountAmount:
        return QStringLiteral("科目なし金額");
    }
    return {};
}

std::vector<Finding> CheckChart(const Chart& chart) {
    std::vector<Finding> findings;
    QHash<QString, std::pair<int, int>> first;
    for (int c = 1; c <= kChartColumnsShown; ++c)
        for (int r = 1; r <= kChartRowsShown; ++r) {
            const QString& name = chart.names().at(c, r);
            if (name.isEmpty() || name == BadName())
                continue;
            const auto it = first.constFind(name);
            if (it == first.constEnd()) {
                first.insert(name, {c, r});
                continue;
            }
            Finding f;
            f.kind = FindingKind::DuplicateAccount;
            f.account = name;
            f.detail =
                QStringLiteral("%1（最初は%2）").arg(buttonText(c, r), buttonText(it->first, it->second));
            findings.push_back(f);
        }
    return findings;
}

std::vector<Finding> CheckSlips(const ParsedMonth& month, const Chart& chart) {
    std::vector<Finding> findings;
    const QString monthArgument = MonthArgument(month.monthText());
    bool beyondRange = false; // an amount or a slip's sum beyond 64 bits is named

    // The carried-forward amounts each ledger reads (the first record with
    // its account's name), read without dropping commas: "1,500" counts as 1.
    for (const ChartAccount& account : chart.Accounts()) {
        const AccountMatcher matcher(account.name);
        for (const CarriedForwardRecord& record : month.carriedForward()) {
            if (!matcher.matches(record.name))
                continue;
            for (const auto& [side, text] :
                 {std::pair{Side::Debit, record.debit}, {Side::Credit, record.credit}}) {
                const Amount value = PlainAmountValue(text);
                if (text.empty() || (IsPlainAmount(text) && text.find(',') == BookText::npos && value.fits))
                    continue;
                beyondRange = beyondRange || !value.fits;
                Finding f;
                f.kind = FindingKind::BadAmount;
                f.month = monthArgument;
                f.account = account.name;
                (side == Side::Debit ? f.debit : f.credit) = value.rounded();
                f.detail = QStringLiteral("繰越「%1」").arg(DecodeText(text));
                findings.push_back(f);
            }
            break;
        }
    }

    ChartNames names(chart);
    const SlipFile& file = month.slips();
    for (const SlipRecord& slip : file.slips) {
        auto add = [&](FindingKind kind, int line) -> Finding& {
            Finding f;
            f.kind = kind;
            f.month = monthArgument;
            f.slip = slip.number;
            f.line = line;
            findings.push_back(f);
            return findings.back();
        };
        // A side's figure goes to that side's column.
        auto sideFinding = [&](FindingKind kind, int line, Side side, qint64 amount) -> Finding& {
            Finding& f = add(kind, line);
            (side == Side::Debit ? f.debit : f.credit) = amount;
            return f;
        };
        auto checkBadAmount = [&](int line, Side side, BookText account, BookText text, const Amount& value) {
            if (isBadAmount(text, value)) {
                Finding& f = sideFinding(FindingKind::BadAmount, line, side, value.rounded());
                f.account = DecodeText(account);
                f.detail = DecodeText(text);
            }
        };
        auto checkAccount = [&](int line, Side side, BookText account, const Amount& value) {
            const QString sideName = side == Side::Debit ? QStringLiteral("借方") : QStringLiteral("貸方");
            if (!account.empty() && !names.holds(account)) {
                Finding& f = sideFinding(FindingKind::UnknownAccount, line, side, value.rounded());
                f.account = DecodeText(account);
                f.detail = sideName;
            }
            // An amount with no account beside it is in no ledger: the trial
            // balance's sums differ by it.
            if (const auto a = UnbookedAmount(account, value))
                sideFinding(FindingKind::NoAccountAmount, line, side, a->rounded()).detail = sideName;
        };
        const std::span<const SlipLineRecord> lines = file.linesOf(slip);
        if (lines.empty())
            continue; // the file ended before the slip began: there is none
        const QString date = DecodeText(lines.front().date);
        if (!isDateOfMonth(date, month.monthText()))
            add(FindingKind::BadDate, 0).detail = date;

        bool linesFit = true;
        for (const SlipLineRecord& l : lines) {
            linesFit = linesFit && l.debitValue.fits && l.creditValue.fits;
            checkBadAmount(l.number, Side::Debit, l.debitAccount, l.debitAmount, l.debitValue);
            checkAccount(l.number, Side::Debit, l.debitAccount, l.debitValue);
            checkAccount(l.number, Side::Credit, l.creditAccount, l.creditValue);
            checkBadAmount(l.number, Side::Credit, l.creditAccount, l.creditAmount, l.creditValue);
        }

        // Amounts that each fit can still add up beyond 64 bits.
        beyondRange = beyondRange || !linesFit || !slip.debitSum.fits || !slip.creditSum.fits;
        if (linesFit && (!slip.debitSum.fits || !slip.creditSum.fits)) {
            Finding& f = add(FindingKind::BadAmount, 0);
            f.debit = slip.debitSum.rounded();
            f.credit = slip.creditSum.rounded();
            f.detail = QStringLiteral("伝票の合計が大きすぎます");
        }

        if (slip.end == SlipEnd::EndOfFile || slip.end == SlipEnd::LineLimit) {
            Finding& f = add(FindingKind::Unbalanced, 0);
            f.debit = slip.debitSum.rounded();
            f.credit = slip.creditSum.rounded();
            if (slip.debitSum.fraction != 0 || slip.creditSum.fraction != 0) {
                f.debitExact = slip.debitSum;
                f.creditExact = slip.creditSum;
            }
            f.detail = slip.end == SlipEnd::EndOfFile ? QStringLiteral("ファイル末尾")
                                                      : QStringLiteral("%1行").arg(kSlipLineLimit);
        }
    }
    appendMonthSumsBeyondRange(month, chart, beyondRange, findings);
    return findings;
}

std::vector<Finding> CheckCarriedForward(const ParsedMonth& month, const ParsedMonth& next,
                                         const Chart& chart) {
    std::vector<Finding> findings;
    const TrialBalance tb = BuildTrialBalance(month, chart);
    TextTable cell(2, kGridColumns);
    const QString nextArgument = MonthArgument(next.monthText());
    for (const TrialBalanceLine& line : tb.lines) {
        cell.clear(1, 1, 1, 8);
        ReadTransfer(next, line.account.name, line.account.colorCode, cell);
        const qint64 debit = cellYen(cell.at(1, 6)) - line.cumulativeDebit;
        const qint64 credit = cellYen(cell.at(1, 7)) - line.cumulativeCredit;
        if (debit == 0 && credit == 0)
            continue;
        Finding f;
        f.kind = FindingKind::CarriedMismatch;
        f.month = MonthArgument(month.monthText());
        f.account = line.account.name;
        f.debit = debit;
        f.credit = credit;
        f.detail = nextArgument;
        findings.push_back(f);
    }
    return findings;
}

BooksCheckResult CheckBooks(const QString& basicPath, const Chart& chart, const QStringList& monthTexts,
                            MonthCache& months) {
    BooksCheckResult result;
    result.findings = CheckChart(chart);
    auto append = [&result](std::vector<Finding>&& more) {
        result.findings.insert(result.findings.end(), std::make_move_iterator(more.begin()),
                               std::make_move_iterator(more.end()));
    };
    auto noteUnreadable = [&result](const ParsedMonth& m) {
        for (const QString& path : m.unreadableFiles())
            if (!result.unreadableFiles.contains(path))
                result.unreadableFiles << path;
    };
    for (const QString& monthText : monthTexts) {
        // A month with neither file has no books: it gives no finding.
        if (ProbeBooksFile(SlipFilePath(basicPath, monthText)) == FileState::Missing &&
            ProbeBooksFile(CarriedForwardFilePath(basicPath, monthText, QString())) == FileState::Missing)
            continue;
        ++result.monthsChecked;
        const auto month = months.Month(basicPath, monthText);
        // A month whose books cannot be read whole is named and left there:
        // its slips and its 累計 would be an empty month's, and every
        // 繰越不一致 with its neighbours a false one.
        if (!month->unreadableFiles().isEmpty()) {
            noteUnreadable(*month);
            continue;
        }
        append(CheckSlips(*month, chart));
        if (!NextMonthInFiscalYear(monthText))
            continue;
        const QString nextText = NextMonthText(monthText);
        if (ProbeBooksFile(CarriedForwardFilePath(basicPath, nextText, QString())) == FileState::Missing)
            continue;
        const auto next = months.Month(basicPath, nextText);
        if (!next->unreadableFiles().isEmpty()) {
            noteUnreadable(*next);
            continue;
        }
        append(CheckCarriedForward(*month, *next, chart));
    }
    return result;
}

} // namespace ledger
