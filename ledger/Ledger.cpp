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

using FunctionM::SpaceSup;

namespace ledger {

namespace {

const QString kSundry = QStringLiteral("諸口");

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
    bool matches(BookText trimmed) const {
        if (m_name.isEmpty())
            return false;
        if (m_byBytes)
            return trimmed == m_bytes;
        return DecodeText(trimmed) == m_name;
    }
    // The bytes to look the name up by, when names compare as bytes.
    bool byBytes() const { return m_byBytes && !m_name.isEmpty(); }
    std::string_view bytes() const { return m_bytes; }

  private:
    QString m_name;
    std::string m_bytes;
    bool m_byBytes = true;
};

// An amount cell shows whole yen: the fraction a text such as "12.5" carries is rounded off.
QString padAmount(const Amount& value) {
    return PadAmountText(FormatYen(value.rounded()));
}

// Row 1 of the grid from the carried-forward records: the first record with
// the account's name gives the debit, the credit and the balance.
void fillCarriedForward(const std::vector<CarriedForwardRecord>& carried, const QString& monthText,
                        const QString& accountName, qint64 colorCode, TextTable& Cell) {
    const AccountMatcher account(accountName);
    for (const CarriedForwardRecord& record : carried) {
        if (!account.matches(record.name))
            continue;
        // The carried-forward amounts are read without dropping commas.
        Cell(1, 6) = padAmount(PlainAmountValue(record.debit));
        Cell(1, 7) = padAmount(PlainAmountValue(record.credit));
        const Amount d = CellAmountValue(Cell(1, 6));
        const Amount c = CellAmountValue(Cell(1, 7));
        // 貸方残 accounts carry credit minus debit; a debit-side balance shows "-".
        Cell(1, 8) = padAmount(IsCreditBalance(colorCode) ? c - d : d - c);
        break;
    }
    Cell(1, 4) = MonthMonth(monthText) == QLatin1String("04") ? QStringLiteral("前　期　繰　越")
                                                              : QStringLiteral("前　月　繰　越");
    Cell.setUsedRows(std::max(Cell.usedRows(), 1));
}

// The account's rows from the slips, in file order. candidates: the slips to
// look at (all when null).
int collectRows(const SlipFile& file, const std::vector<int>* candidates, const QString& accountName,
                TextCache& text, TextCache& amount, TextTable& records, std::vector<SlipRef>* sources) {
    records.setUsedRows(0);
    if (sources)
        sources->assign(1, SlipRef{});
    const AccountMatcher account(accountName);
    const size_t slipCount = candidates ? candidates->size() : file.slips.size();
    records.reserveRows(
        static_cast<int>(std::min<size_t>(candidates ? slipCount * 2 : file.lines.size(), 1 << 22)), 1, 7);
    int r = 0;
    for (size_t i = 0; i < slipCount; ++i) {
        const SlipRecord& slip = file.slips[candidates ? static_cast<size_t>((*candidates)[i]) : i];
        // A slip ended by a line of another division is discarded.
        if (slip.end == SlipEnd::OtherDivision || slip.debitSides == 0 || slip.creditSides == 0)
            continue;
        const std::span<const SlipLineRecord> lines = file.linesOf(slip);
        bool involved = false;
        for (const SlipLineRecord& l : lines)
            if (account.matches(l.debitAccount) || account.matches(l.creditAccount)) {
                involved = true;
                break;
            }
        if (!involved)
            continue;

        // The account on the other side: the one account that side carries,
        // on whichever line it stands, or 諸口 when that side has several.
        std::string_view singleDebit, singleCredit;
        for (const SlipLineRecord& l : lines) {
            if (!l.debitAccount.empty())
                singleDebit = l.debitAccount;
            if (!l.creditAccount.empty())
                singleCredit = l.creditAccount;
        }
        const QString& contraOfDebit = slip.creditSides == 1 ? text(singleCredit) : kSundry;
        const QString& contraOfCredit = slip.debitSides == 1 ? text(singleDebit) : kSundry;
        QString date = text(lines.front().date);
        if (date.size() > 5)
            date = date.right(5);

        auto addRow = [&](const SlipLineRecord& l, const QString& contra, const QString& debit,
                          const QString& credit) {
            ++r;
            records(r, 1) = date;
            records(r, 2) = contra;
            records(r, 3) = text(l.division);
            records(r, 4) = text(l.description);
            records(r, 5) = text(l.text2);
            records(r, 6) = debit;
            records(r, 7) = credit;
            if (sources)
                sources->push_back({slip.number, l.number});
        };
        // The side that does not apply shows "0".
        const QString& zero = amount("0");
        for (const SlipLineRecord& l : lines) {
            if (account.matches(l.debitAccount))
                addRow(l, contraOfDebit, amount(l.debitAmount), zero);
            if (account.matches(l.creditAccount))
                addRow(l, contraOfCredit, zero, amount(l.creditAmount));
        }
    }
    records.setUsedRows(r);
    return r;
}

void placeRows(qint64 colorCode, const TextTable& records, TextTable& Cell, LedgerTotals& totals,
               const std::vector<SlipRef>* recordSources, std::vector<SlipRef>* cellSources);

} // namespace

QString PadAmountText(const QString& text, int width) {
    return text.size() >= width ? text : SpaceSup(text, width);
}

bool IsCreditBalance(qint64 colorCode) {
    return colorCode == 2 || colorCode == 3 || colorCode == 5 || colorCode == 7;
}

QString MonthYear(const QString& monthText) {
    return monthText.mid(0, 4);
}
QString MonthMonth(const QString& monthText) {
    return monthText.mid(5, 2);
}

QString YearFolder(const QString& basicPath, const QString& monthText) {
    return basicPath + QStringLiteral("振替伝票データ/") + MonthYear(monthText) + QLatin1Char('/');
}

QString SlipFilePath(const QString& basicPath, const QString& monthText) {
    return YearFolder(basicPath, monthText) + QStringLiteral("振伝") + MonthYear(monthText) +
           QLatin1Char(':') + MonthMonth(monthText);
}

QString CarriedForwardFilePath(const QString& basicPath, const QString& monthText,
                               const QString& divisionName) {
    return YearFolder(basicPath, monthText) + divisionName + QStringLiteral("繰越") + MonthYear(monthText) +
           QLatin1Char(':') + MonthMonth(monthText);
}

int ReadKamoku(const QString& basicPath, int colCount, int rowCount, TextTable& ButtonName,
               IntTable& ButtonColor) {
    QByteArray bytes;
    if (colCount < 1 || rowCount < 1 ||
        ReadBooksFile(basicPath + QStringLiteral("設定/勘定科目"), bytes) != FileState::Read)
        return 0;
    // Column by column; the bottom-right button is never filled.
    const int places = colCount * rowCount - 1;
    const std::vector<ChartRecord> chart = ParseChart(bytes, std::max(places, 1));
    int c = 1, r = 1;
    for (const ChartRecord& record : chart) {
        ButtonName(c, r) = record.name;
        ButtonColor(c, r) = record.colorCode;
        if (++r > rowCount) {
            r = 1;
            ++c;
        }
    }
    return static_cast<int>(chart.size());
}

void ClearLedgerTables(TextTable& Cell, TextTable& records) {
    Cell.clear(1, Cell.rowBound(), 1, 8);
    Cell.setUsedRows(0);
    records.clear(1, records.rowBound(), 1, 8);
    records.setUsedRows(0);
}

void ReadTransfer(const QString& basicPath, const QString& monthText, const QString& accountName,
                  qint64 colorCode, int divisionIndex, const QString& divisionName, TextTable& Cell) {
    QByteArray bytes;
    ReadBooksFile(CarriedForwardFilePath(basicPath, monthText, divisionIndex == 0 ? QString() : divisionName),
                  bytes);
    fillCarriedForward(ParseCarriedForward(bytes), monthText, accountName, colorCode, Cell);
}

void ReadTransfer(const ParsedMonth& month, const QString& accountName, qint64 colorCode, TextTable& Cell) {
    fillCarriedForward(month.carriedForward(), month.monthText(), accountName, colorCode, Cell);
}

int ReadAccount(const QString& basicPath, const QString& monthText, const QString& accountName,
                int divisionIndex, TextTable& records) {
    records.setUsedRows(0);
    QByteArray bytes;
    if (ReadBooksFile(SlipFilePath(basicPath, monthText), bytes) != FileState::Read)
        return 0;
    TextCache text, amount(kAmountWidth);
    return collectRows(ParseSlips(bytes, divisionIndex), nullptr, accountName, text, amount, records,
                       nullptr);
}

int ReadAccount(const ParsedMonth& month, const QString& accountName, TextTable& records,
                std::vector<SlipRef>* sources) {
    const AccountMatcher account(accountName);
    // Names that compare as bytes are looked up in the month's index.
    const std::vector<int>* candidates = account.byBytes() ? &month.slipsNaming(account.bytes()) : nullptr;
    const auto lock = month.lockTexts();
    return collectRows(month.slips(), candidates, accountName, month.texts().text, month.texts().amount,
                       records, sources);
}

void DataSort(qint64 colorCode, const TextTable& records, TextTable& Cell, LedgerTotals& totals) {
    placeRows(colorCode, records, Cell, totals, nullptr, nullptr);
}

void DataSort(qint64 colorCode, const TextTable& records, TextTable& Cell, LedgerTotals& totals,
              const std::vector<SlipRef>& recordSources, std::vector<SlipRef>& cellSources) {
    placeRows(colorCode, records, Cell, totals, &recordSources, &cellSources);
}

void BuildLedger(const QString& basicPath, const QString& monthText, const QString& accountName,
                 qint64 colorCode, int divisionIndex, const QString& divisionName, TextTable& Cell,
                 TextTable& records, LedgerTotals& totals) {
    ClearLedgerTables(Cell, records);
    totals = LedgerTotals{};
    ReadTransfer(basicPath, monthText, accountName, colorCode, divisionIndex, divisionName, Cell);
    ReadAccount(basicPath, monthText, accountName, divisionIndex, records);
    DataSort(colorCode, records, Cell, totals);
}

void BuildLedger(const ParsedMonth& month, const QString& accountName, qint64 colorCode, TextTable& Cell,
                 TextTable& records, LedgerTotals& totals, std::vector<SlipRef>* cellSources) {
    ClearLedgerTables(Cell, records);
    totals = LedgerTotals{};
    ReadTransfer(month, accountName, colorCode, Cell);
    std::vector<SlipRef> recordSources;
    ReadAccount(month, accountName, records, cellSources ? &recordSources : nullptr);
    placeRows(colorCode, records, Cell, totals, cellSources ? &recordSources : nullptr, cellSources);
}

namespace {

void placeRows(qint64 colorCode, const TextTable& records, TextTable& Cell, LedgerTotals& totals,
               const std::vector<SlipRef>* recordSources, std::vector<SlipRef>* cellSources) {
    const int n = records.usedRows();
    // Day of a row: the last two characters of its date. A date that gives no
    // day 1-31 is placed after day 31, in file order.
    constexpr int kLateDay = 32;
    std::vector<unsigned char> dayOf(static_cast<size_t>(n) + 1);
    std::array<int, kLateDay + 1> count{};
    for (int j = 1; j <= n; ++j) {
        const QString& date = records.at(j, 1);
        const qint64 day = FunctionM::Trunc(
            FunctionM::TextToNumber(QStringView(date).right(std::min<qsizetype>(2, date.size()))));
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
    if (cellSources)
        cellSources->assign(static_cast<size_t>(n) + 2, SlipRef{});
    for (int j = 1; j <= n; ++j) {
        const int row = ++start[dayOf[j]];
        for (int f = 1; f <= 7; ++f)
            Cell(row, f) = records.at(j, f);
        if (cellSources && recordSources && static_cast<size_t>(j) < recordSources->size())
            (*cellSources)[static_cast<size_t>(row)] = (*recordSources)[static_cast<size_t>(j)];
    }

    const bool credit = IsCreditBalance(colorCode);
    // Whole yen are summed exactly; a fraction is kept until the figure is shown.
    Amount debitSum, creditSum;
    Amount previous = CellAmountValue(Cell.at(1, 8));
    for (int j = 2; j <= n + 1; ++j) {
        const Amount d = CellAmountValue(Cell.at(j, 6));
        const Amount c = CellAmountValue(Cell.at(j, 7));
        debitSum += d;
        creditSum += c;
        // The balance is carried with its sign; for 貸方残 accounts a balance
        // on the debit side shows as negative.
        const Amount balance = credit ? previous + c - d : d + previous - c;
        Cell(j, 8) = padAmount(balance);
        previous = CellAmountValue(Cell.at(j, 8));
    }
    totals.KariTotal = FormatYen(debitSum.rounded());
    totals.KasiTotal = FormatYen(creditSum.rounded());
    totals.AllKariTotal = FormatYen((CellAmountValue(Cell.at(1, 6)) + debitSum).rounded());
    totals.AllKasiTotal = FormatYen((CellAmountValue(Cell.at(1, 7)) + creditSum).rounded());
    Cell.setUsedRows(n + 1);
}

} // namespace

namespace {

// What an amount written into a cell in the "-,#" form reads back as: the
// rounded amount (the cell keeps the whole text).
Amount readBack(const Amount& value) {
    Amount whole = Amount::Whole(value.rounded());
    whole.fits = value.fits;
    return whole;
}

// The ledger's day of a slip (see placeRows): 1-31, or 32 for any other date.
int dayOfSlip(BookText dateBytes) {
    bool ascii = true;
    for (char ch : dateBytes)
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    double day;
    if (ascii) {
        const BookText tail = dateBytes.substr(dateBytes.size() - std::min<size_t>(2, dateBytes.size()));
        day = FunctionM::TextToNumber(tail.data(), tail.data() + tail.size());
    } else {
        QString date = DecodeText(dateBytes);
        if (date.size() > 5)
            date = date.right(5);
        day = FunctionM::TextToNumber(QStringView(date).right(std::min<qsizetype>(2, date.size())));
    }
    const qint64 d = FunctionM::Trunc(day);
    return d >= 1 && d <= 31 ? static_cast<int>(d) : 32;
}

} // namespace

LedgerFigures ComputeLedgerFigures(const ParsedMonth& month, const QString& accountName, qint64 colorCode) {
    LedgerFigures f;
    const AccountMatcher account(accountName);
    const bool credit = IsCreditBalance(colorCode);
    Amount carriedDebit, carriedCredit, carriedBalance;
    for (const CarriedForwardRecord& record : month.carriedForward()) {
        if (!account.matches(record.name))
            continue;
        carriedDebit = readBack(PlainAmountValue(record.debit));
        carriedCredit = readBack(PlainAmountValue(record.credit));
        carriedBalance = readBack(credit ? carriedCredit - carriedDebit : carriedDebit - carriedCredit);
        break;
    }
    f.carriedDebit = carriedDebit.rounded();
    f.carriedCredit = carriedCredit.rounded();
    f.carriedBalance = carriedBalance.rounded();
    // The rows in ledger order: by day, then file order.
    struct Row {
        int day;
        Amount debit, credit;
    };
    std::vector<Row> rows;
    const SlipFile& file = month.slips();
    const std::vector<int>* candidates = account.byBytes() ? &month.slipsNaming(account.bytes()) : nullptr;
    const size_t slipCount = candidates ? candidates->size() : file.slips.size();
    for (size_t i = 0; i < slipCount; ++i) {
        const SlipRecord& slip = file.slips[candidates ? static_cast<size_t>((*candidates)[i]) : i];
        if (slip.end == SlipEnd::OtherDivision || slip.debitSides == 0 || slip.creditSides == 0)
            continue;
        const std::span<const SlipLineRecord> lines = file.linesOf(slip);
        const int day = dayOfSlip(lines.front().date);
        for (const SlipLineRecord& l : lines) {
            if (account.matches(l.debitAccount))
                rows.push_back({day, l.debitValue, {}}); // the cell holds the whole text: its value
            if (account.matches(l.creditAccount))
                rows.push_back({day, {}, l.creditValue});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.day < b.day; });
    Amount debitSum, creditSum, previous = carriedBalance;
    bool fits = carriedDebit.fits && carriedCredit.fits && carriedBalance.fits;
    for (const Row& r : rows) {
        debitSum += r.debit;
        creditSum += r.credit;
        previous = readBack(credit ? previous + r.credit - r.debit : r.debit + previous - r.credit);
        fits = fits && previous.fits;
    }
    f.balance = previous.rounded();
    f.lines = static_cast<int>(rows.size());
    // The totals labels hold the "-,#" form of the rounded sums.
    const Amount cumulativeDebit = carriedDebit + debitSum, cumulativeCredit = carriedCredit + creditSum;
    f.debitTotal = debitSum.rounded();
    f.creditTotal = creditSum.rounded();
    f.cumulativeDebit = cumulativeDebit.rounded();
    f.cumulativeCredit = cumulativeCredit.rounded();
    f.fits = fits && cumulativeDebit.fits && cumulativeCredit.fits;
    return f;
}

} // namespace ledger
