#include "BooksParser.h"

#include "FunctionM.h"
#include "MacJapanese.h"
#include "NumberText.h"
#include "SlipRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtNumeric>

namespace ledger {

namespace {

// Reads length-prefixed strings and fixed skips from a byte buffer.
class ByteReader {
  public:
    explicit ByteReader(QByteArrayView bytes)
        : m_begin(reinterpret_cast<const unsigned char*>(bytes.data())), m_p(m_begin),
          m_end(m_p + bytes.size()) {}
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
    const unsigned char* position() const { return m_p; }
    void seek(const unsigned char* p) { m_p = std::min(std::max(p, m_begin), m_end); }

  private:
    const unsigned char* m_begin;
    const unsigned char* m_p;
    const unsigned char* m_end;
};

// Leading and trailing ASCII spaces off. Safe on MacJapanese bytes: a space
// byte is never part of a double-byte character.
BookText trimBytes(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

QString DecodeText(BookText bytes) {
    return macjapanese::Decode(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

int BookCharacterCount(std::string_view s) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i, ++count) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < s.size())
            ++i;
    }
    return count;
}

namespace {

// The plain text-to-number conversion in whole yen and a fraction; with
// skipCommas every "," is read as if it were not there.
template <typename Ch> Amount parseAmount(const Ch* p, const Ch* end, bool skipCommas) {
    const FunctionM::ScannedNumber n =
        FunctionM::ScanNumber(p, end, skipCommas, static_cast<quint64>(kAmountLimit));
    const qint64 yen = n.wholeFits ? static_cast<qint64>(n.whole) : kAmountLimit;
    // Many fraction digits can add up to 1 (0.99999999999999999 reads as 1).
    return Amount::Normalized(n.negative ? -yen : yen, n.negative ? -n.fraction : n.fraction, n.wholeFits);
}

} // namespace

Amount SlipAmountValue(BookText s) {
    // The ledger reads at most 64 characters of an amount after its commas.
    char buf[64];
    size_t n = 0;
    for (char ch : s) {
        if (ch == ',')
            continue;
        if (n == sizeof buf)
            break;
        buf[n++] = ch;
    }
    return parseAmount(reinterpret_cast<const unsigned char*>(buf),
                       reinterpret_cast<const unsigned char*>(buf + n), false);
}

Amount PlainAmountValue(BookText s) {
    return parseAmount(reinterpret_cast<const unsigned char*>(s.data()),
                       reinterpret_cast<const unsigned char*>(s.data() + s.size()), false);
}

Amount CellAmountValue(QStringView cell) {
    return parseAmount(cell.utf16(), cell.utf16() + cell.size(), true);
}

namespace {
template <typename Ch> bool isPlainAmount(const Ch* p, const Ch* end) {
    auto at = [&](const Ch* q) { return static_cast<char32_t>(*q); };
    if (p < end && at(p) == '-')
        ++p;
    bool digits = false;
    for (; p < end; ++p) {
        if (at(p) >= '0' && at(p) <= '9')
            digits = true;
        else if (at(p) != ',')
            return false;
    }
    return digits;
}
} // namespace

bool IsPlainAmount(BookText text) {
    return isPlainAmount(text.data(), text.data() + text.size());
}

bool IsPlainAmount(const QString& cell) {
    // Asked for every amount cell of every paint: the padding is stepped over, not copied off.
    const QStringView text = QStringView(cell).trimmed();
    return isPlainAmount(text.utf16(), text.utf16() + text.size());
}

std::vector<ChartRecord> ParseChart(QByteArrayView bytes, int maxRecords) {
    std::vector<ChartRecord> records;
    ByteReader in(bytes);
    while (!in.atEnd() && static_cast<int>(records.size()) < maxRecords) {
        ChartRecord record;
        record.name = DecodeText(trimBytes(in.readString()));
        const QString kind = FunctionM::RemoveSpaces(DecodeText(in.readString()));
        record.colorCode = FunctionM::Trunc(FunctionM::TextToNumber(kind) + 1);
        in.readString(); // third text: not used
        in.skip(27);
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<CarriedForwardRecord> ParseCarriedForward(QByteArrayView bytes) {
    std::vector<CarriedForwardRecord> records;
    ByteReader in(bytes);
    while (!in.atEnd()) {
        CarriedForwardRecord record;
        record.name = trimBytes(in.readString());
        const unsigned char* block = in.position();
        record.debit = trimBytes(in.readString());
        record.credit = trimBytes(in.readString());
        in.seek(block);
        in.skip(67);
        records.push_back(record);
    }
    return records;
}

SlipFile ParseSlips(QByteArrayView bytes, int divisionIndex) {
    SlipFile file;
    // A slip line takes at least about 40 bytes.
    file.lines.reserve(static_cast<size_t>(bytes.size() / 40 + 1));
    // A slip has a debit and a credit line at least: untouched room costs nothing.
    file.slips.reserve(static_cast<size_t>(bytes.size() / 80 + 1));
    ByteReader in(bytes);
    while (!in.atEnd()) {
        SlipRecord slip;
        slip.number = static_cast<int>(file.slips.size()) + 1;
        slip.firstLine = static_cast<int>(file.lines.size());
        slip.end = SlipEnd::LineLimit;
        for (int n = 1; n <= kSlipLineLimit; ++n) {
            const bool held = !in.atEnd();
            SlipLineRecord l;
            l.number = n;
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
            in.skip(BookCharacterCount(rawDivision) == 2 ? 34 : 2);
            l.division = trimBytes(rawDivision);
            l.debitValue = SlipAmountValue(l.debitAmount);
            l.creditValue = SlipAmountValue(l.creditAmount);

            slip.readLines = n;
            if (!held && divisionIndex != 0) {
                // An empty line is of no division: it ends the slip too.
                slip.end = SlipEnd::OtherDivision;
                break;
            }
            if (!held) {
                // Past the end every line is empty and the sums stay as they
                // are: the slip can only run on to the line limit.
                slip.readLines = kSlipLineLimit;
                slip.end = SlipEnd::EndOfFile;
                break;
            }
            slip.debitSum += l.debitValue;
            slip.creditSum += l.creditValue;
            slip.debitSides += !l.debitAccount.empty();
            slip.creditSides += !l.creditAccount.empty();
            file.lines.push_back(l);
            ++slip.lineCount;
            if (divisionIndex != 0 &&
                FunctionM::TextToNumber(l.division.data(), l.division.data() + l.division.size()) !=
                    divisionIndex) {
                slip.end = SlipEnd::OtherDivision;
                break;
            }
            if (slip.debitSum == slip.creditSum) {
                slip.end = SlipEnd::Balanced;
                break;
            }
        }
        if (slip.lineCount > 0)
            slip.day = SlipDay(file.lines[static_cast<size_t>(slip.firstLine)].date);
        file.slips.push_back(slip);
    }
    return file;
}

} // namespace ledger
