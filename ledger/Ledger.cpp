#include "Ledger.h"

#include "FunctionM.h"
#include "MacJapanese.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

using FunctionM::ChangeSequence;
using FunctionM::FormatAmount;
using FunctionM::SpaceSup;

namespace ledger {

namespace {

constexpr int kAmountWidth = 13;
const QString kSundry = QStringLiteral("諸口");

// A books file, mapped into memory where the system allows (reading a month
// of slips then costs no copy), read whole otherwise. A folder, an unreadable
// or a missing file all read as nothing.
class BooksFile {
public:
    bool open(const QString& path) {
        if (!QFileInfo(path).isFile())
            return false;
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = m_file.size();
        if (size == 0)
            return true;
        if (uchar* mapped = m_file.map(0, size)) {
            m_bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
            return true;
        }
        m_bytes = m_file.readAll();
        return true;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QFile m_file;
    QByteArray m_bytes;
};

// Reads length-prefixed strings and fixed skips from a byte buffer. A string
// or a skip that runs past the end takes what is there; past the end every
// string is empty.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& bytes)
        : m_p(reinterpret_cast<const unsigned char*>(bytes.constData())), m_end(m_p + bytes.size()) {}
    bool atEnd() const { return m_p >= m_end; }
    std::string_view readString() {
        if (m_p >= m_end)
            return {};
        const size_t n = *m_p++;
        const size_t take = std::min<size_t>(n, static_cast<size_t>(m_end - m_p));
        std::string_view s(reinterpret_cast<const char*>(m_p), take);
        m_p += take;
        return s;
    }
    void skip(size_t n) { m_p += std::min<size_t>(n, static_cast<size_t>(m_end - m_p)); }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
};

// Leading and trailing ASCII spaces off. Safe on MacJapanese bytes: a space
// byte is never part of a double-byte character.
std::string_view trimBytes(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

QString decode(std::string_view s) { return macjapanese::Decode(s.data(), static_cast<qsizetype>(s.size())); }

// Characters in MacJapanese bytes: a lead byte of a double-byte pair counts once.
int characterCount(std::string_view s) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i, ++count) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < s.size())
            ++i;
    }
    return count;
}

// ChangeSequence on bytes: commas dropped, then the plain conversion.
double amountValue(std::string_view s) {
    char buf[64];
    size_t n = 0;
    for (char ch : s) {
        if (ch == ',')
            continue;
        if (n == sizeof buf)
            break;
        buf[n++] = ch;
    }
    return FunctionM::TextToNumber(buf, buf + n);
}

double plainValue(std::string_view s) { return FunctionM::TextToNumber(s.data(), s.data() + s.size()); }

// An account name as the books hold it. Names are compared as bytes when the
// name survives the round trip through MacJapanese, otherwise as decoded text.
// The empty name is "no account" on a slip line and matches nothing.
class AccountMatcher {
public:
    explicit AccountMatcher(const QString& name) : m_name(name) {
        const QByteArray encoded = macjapanese::Encode(name);
        m_byBytes = macjapanese::Decode(encoded) == name;
        m_bytes = encoded.toStdString();
    }
    bool matches(std::string_view trimmed) const {
        if (m_name.isEmpty())
            return false;
        if (m_byBytes)
            return trimmed == m_bytes;
        return decode(trimmed) == m_name;
    }

private:
    QString m_name;
    std::string m_bytes;
    bool m_byBytes = true;
};

qint64 truncToInt(double v) {
    if (!std::isfinite(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (v <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(v));
}

QString padAmount(double value) { return SpaceSup(FormatAmount(value), kAmountWidth); }

// Decoded texts of a month's file by their bytes: descriptions, accounts and
// amounts repeat, and a repeated text then shares one string.
class DecodeCache {
public:
    // padWidth > 0: the text right-aligned to that width (amount cells).
    explicit DecodeCache(int padWidth = 0) : m_padWidth(padWidth) {}
    const QString& operator()(std::string_view bytes) {
        auto it = m_texts.find(bytes);
        if (it == m_texts.end())
            it = m_texts.emplace(bytes, m_padWidth > 0 ? SpaceSup(decode(bytes), m_padWidth) : decode(bytes)).first;
        return it->second;
    }

private:
    int m_padWidth;
    std::unordered_map<std::string_view, QString> m_texts;
};

// One slip line as read, every field trimmed.
struct SlipLine {
    std::string_view date, debitAmount, debitAccount, description, text2, creditAccount, creditAmount, division;
};

constexpr int kSlipLineLimit = 499; // the slip-entry program's longest slip

} // namespace

bool IsCreditBalance(qint64 colorCode) {
    return colorCode == 2 || colorCode == 3 || colorCode == 5 || colorCode == 7;
}

QString DataFolderForProgram(const QString& programFilePath) {
    QString dir = QFileInfo(programFilePath).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString MonthYear(const QString& monthText) { return monthText.mid(0, 4); }
QString MonthMonth(const QString& monthText) { return monthText.mid(5, 2); }

QString YearFolder(const QString& basicPath, const QString& monthText) {
    return basicPath + QStringLiteral("振替伝票データ/") + MonthYear(monthText) + QLatin1Char('/');
}

QString SlipFilePath(const QString& basicPath, const QString& monthText) {
    return YearFolder(basicPath, monthText) + QStringLiteral("振伝") + MonthYear(monthText) + QLatin1Char(':') +
           MonthMonth(monthText);
}

QString CarriedForwardFilePath(const QString& basicPath, const QString& monthText, const QString& divisionName) {
    return YearFolder(basicPath, monthText) + divisionName + QStringLiteral("繰越") + MonthYear(monthText) +
           QLatin1Char(':') + MonthMonth(monthText);
}

int ReadKamoku(const QString& basicPath, int colCount, int rowCount, TextTable& ButtonName, IntTable& ButtonColor) {
    BooksFile file;
    if (colCount < 1 || rowCount < 1 || !file.open(basicPath + QStringLiteral("設定/勘定科目")))
        return 0;
    ByteReader in(file.bytes());
    int c = 1, r = 1, records = 0;
    while (!in.atEnd() && c <= colCount) {
        ButtonName(c, r) = decode(trimBytes(in.readString()));
        const QString kind = FunctionM::RemoveSpaces(decode(in.readString()));
        ButtonColor(c, r) = truncToInt(FunctionM::TextToNumber(kind) + 1);
        in.readString(); // third text: not used
        in.skip(27);
        ++records;
        if (++r > rowCount) {
            r = 1;
            ++c;
        }
        // The bottom-right button is never filled.
        if (c == colCount && r == rowCount)
            break;
    }
    return records;
}

void ClearLedgerTables(TextTable& Cell, TextTable& records) {
    Cell.clear(1, Cell.rowBound(), 1, 8);
    Cell.setUsedRows(0);
    records.clear(1, records.rowBound(), 1, 8);
    records.setUsedRows(0);
}

void ReadTransfer(const QString& basicPath, const QString& monthText, const QString& accountName, qint64 colorCode,
                  int divisionIndex, const QString& divisionName, TextTable& Cell) {
    FunctionM::MakeFolder(YearFolder(basicPath, monthText));
    BooksFile file;
    const QString path =
        CarriedForwardFilePath(basicPath, monthText, divisionIndex == 0 ? QString() : divisionName);
    if (file.open(path)) {
        const AccountMatcher account(accountName);
        ByteReader in(file.bytes());
        while (!in.atEnd()) {
            if (!account.matches(trimBytes(in.readString()))) {
                in.skip(67);
                continue;
            }
            // The carried-forward amounts are read without dropping commas.
            Cell(1, 6) = padAmount(plainValue(trimBytes(in.readString())));
            Cell(1, 7) = padAmount(plainValue(trimBytes(in.readString())));
            const double d = ChangeSequence(Cell(1, 6));
            const double c = ChangeSequence(Cell(1, 7));
            // 貸方残 accounts carry credit minus debit; a debit-side balance shows "-".
            Cell(1, 8) = padAmount(IsCreditBalance(colorCode) ? c - d : d - c);
            break;
        }
    }
    Cell(1, 4) = MonthMonth(monthText) == QLatin1String("04") ? QStringLiteral("前　期　繰　越")
                                                             : QStringLiteral("前　月　繰　越");
    Cell.setUsedRows(std::max(Cell.usedRows(), 1));
}

int ReadAccount(const QString& basicPath, const QString& monthText, const QString& accountName, int divisionIndex,
                TextTable& records) {
    records.setUsedRows(0);
    FunctionM::MakeFolder(YearFolder(basicPath, monthText));
    BooksFile file;
    if (!file.open(SlipFilePath(basicPath, monthText)))
        return 0;

    const AccountMatcher account(accountName);
    ByteReader in(file.bytes());
    // Room for as many rows as the file could plausibly give (a slip line
    // takes at least about 40 bytes); pages never written cost nothing.
    records.reserveRows(static_cast<int>(std::min<qsizetype>(file.bytes().size() / 40, 1 << 22)), 1, 7);
    std::vector<SlipLine> lines;
    lines.reserve(16);
    DecodeCache text, amount(kAmountWidth);
    int r = 0;
    while (!in.atEnd()) {
        lines.clear();
        int K = 0, J = 0;
        double debitSum = 0, creditSum = 0;
        bool involved = false;
        for (int n = 1; n <= kSlipLineLimit; ++n) {
            SlipLine l;
            l.date = trimBytes(in.readString());
            l.debitAmount = trimBytes(in.readString());
            in.skip(5);
            l.debitAccount = trimBytes(in.readString());
            l.description = trimBytes(in.readString());
            l.text2 = trimBytes(in.readString());
            in.skip(5);
            l.creditAccount = trimBytes(in.readString());
            l.creditAmount = trimBytes(in.readString());
            const std::string_view rawDivision = in.readString();
            in.skip(characterCount(rawDivision) == 2 ? 34 : 2);
            l.division = trimBytes(rawDivision);

            debitSum += amountValue(l.debitAmount);
            creditSum += amountValue(l.creditAmount);
            K += !l.debitAccount.empty();
            J += !l.creditAccount.empty();
            if (!involved && (account.matches(l.debitAccount) || account.matches(l.creditAccount)))
                involved = true;
            if (divisionIndex != 0 && plainValue(l.division) != divisionIndex) {
                // A line of another division ends the slip and discards it.
                debitSum = creditSum = 0;
                involved = false;
            }
            lines.push_back(l);
            if (debitSum == creditSum)
                break;
        }
        if (!involved || K == 0 || J == 0)
            continue;

        // The account on the other side: the one account that side carries,
        // on whichever line it stands, or 諸口 when that side has several.
        std::string_view singleDebit, singleCredit;
        for (const SlipLine& l : lines) {
            if (!l.debitAccount.empty())
                singleDebit = l.debitAccount;
            if (!l.creditAccount.empty())
                singleCredit = l.creditAccount;
        }
        const QString& contraOfDebit = J == 1 ? text(singleCredit) : kSundry;
        const QString& contraOfCredit = K == 1 ? text(singleDebit) : kSundry;
        QString date = text(lines.front().date);
        if (date.size() > 5)
            date = date.right(5);

        auto addRow = [&](const SlipLine& l, const QString& contra, const QString& debit, const QString& credit) {
            ++r;
            records(r, 1) = date;
            records(r, 2) = contra;
            records(r, 3) = text(l.division);
            records(r, 4) = text(l.description);
            records(r, 5) = text(l.text2);
            records(r, 6) = debit;
            records(r, 7) = credit;
        };
        // The side that does not apply shows "0".
        const QString& zero = amount("0");
        for (const SlipLine& l : lines) {
            if (account.matches(l.debitAccount))
                addRow(l, contraOfDebit, amount(l.debitAmount), zero);
            if (account.matches(l.creditAccount))
                addRow(l, contraOfCredit, zero, amount(l.creditAmount));
        }
    }
    records.setUsedRows(r);
    return r;
}

void DataSort(qint64 colorCode, const TextTable& records, TextTable& Cell, LedgerTotals& totals) {
    const int n = records.usedRows();
    // Day of a row: the last two characters of its date. A date that gives no
    // day 1-31 is placed after day 31, in file order.
    constexpr int kLateDay = 32;
    std::vector<unsigned char> dayOf(static_cast<size_t>(n) + 1);
    std::array<int, kLateDay + 1> count{};
    for (int j = 1; j <= n; ++j) {
        const QString& date = records.at(j, 1);
        const qint64 day = truncToInt(FunctionM::TextToNumber(QStringView(date).right(std::min<qsizetype>(2, date.size()))));
        dayOf[j] = static_cast<unsigned char>(day >= 1 && day <= 31 ? day : kLateDay);
        ++count[dayOf[j]];
    }
    std::array<int, kLateDay + 1> start{};
    int next = 1;
    for (int d = 1; d <= kLateDay; ++d) {
        start[d] = next;
        next += count[d];
    }
    Cell.reserveRows(n + 1, 1, 8);
    for (int j = 1; j <= n; ++j) {
        const int row = ++start[dayOf[j]];
        for (int f = 1; f <= 7; ++f)
            Cell(row, f) = records.at(j, f);
    }

    const bool credit = IsCreditBalance(colorCode);
    double debitSum = 0, creditSum = 0;
    double previous = ChangeSequence(Cell.at(1, 8));
    for (int j = 2; j <= n + 1; ++j) {
        const double d = ChangeSequence(Cell.at(j, 6));
        const double c = ChangeSequence(Cell.at(j, 7));
        debitSum += d;
        creditSum += c;
        // The balance is carried with its sign; for 貸方残 accounts a balance
        // on the debit side shows as negative.
        const double balance = credit ? previous + c - d : d + previous - c;
        Cell(j, 8) = padAmount(balance);
        previous = ChangeSequence(Cell.at(j, 8));
    }
    totals.KariTotal = FormatAmount(debitSum);
    totals.KasiTotal = FormatAmount(creditSum);
    totals.AllKariTotal = FormatAmount(ChangeSequence(Cell.at(1, 6)) + debitSum);
    totals.AllKasiTotal = FormatAmount(ChangeSequence(Cell.at(1, 7)) + creditSum);
    Cell.setUsedRows(n + 1);
}

void BuildLedger(const QString& basicPath, const QString& monthText, const QString& accountName, qint64 colorCode,
                 int divisionIndex, const QString& divisionName, TextTable& Cell, TextTable& records,
                 LedgerTotals& totals) {
    ClearLedgerTables(Cell, records);
    totals = LedgerTotals{};
    ReadTransfer(basicPath, monthText, accountName, colorCode, divisionIndex, divisionName, Cell);
    ReadAccount(basicPath, monthText, accountName, divisionIndex, records);
    DataSort(colorCode, records, Cell, totals);
}

} // namespace ledger
