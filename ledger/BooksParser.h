#pragma once
// The slip-entry program's files parsed from their bytes: the chart of
// accounts, a carried-forward file and a month's transfer slips. Parsers take
// any bytes (damaged, cut or hostile files) and never read outside them; what
// they return points into the bytes given, which must outlive it.
//
// Every file is a run of length-prefixed MacJapanese strings with fixed runs
// of filler bytes. A string that runs past the end takes what is there; past
// the end every string is empty.

#include "Yen.h"

#include <QByteArrayView>
#include <QString>

#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace ledger {

// One text of the books as its bytes, leading and trailing ASCII spaces off.
using BookText = std::string_view;

// The text a books text stands for (MacJapanese decoded).
QString DecodeText(BookText bytes);

// Characters in MacJapanese bytes: the lead byte of a double-byte pair counts once.
int BookCharacterCount(std::string_view bytes);

// The value of an amount text as the ledger reads it: commas dropped, then
// the plain text-to-number conversion (a slip amount): optional sign, digits,
// optionally a point and digits; anything after is ignored; no number is 0.
Amount SlipAmountValue(BookText text);
// The plain conversion without dropping commas (a carried-forward amount).
Amount PlainAmountValue(BookText text);
// A grid cell's amount read back as the ledger reads it (commas dropped).
Amount CellAmountValue(QStringView cell);

// An amount as the slip-entry program writes one: an optional minus sign and
// whole yen in digits, thousands separators allowed. The ledger reads more
// than this ("5000円" as 5000, "12.5" rounded, "１２３" as 0); such a text is
// shown as written but counts as something else, so the views point it out.
bool IsPlainAmount(BookText text);
// The same for a grid cell: the padding spaces around it do not count.
bool IsPlainAmount(const QString& cell);

// ---- 勘定科目 --------------------------------------------------------------

struct ChartRecord {
    QString name;     // trimmed
    qint64 colorCode; // kind number + 1
};
// Records of the chart in file order, at most maxRecords. A record cut off by
// the end of the file is kept, its missing texts empty.
std::vector<ChartRecord> ParseChart(QByteArrayView bytes, int maxRecords = 1 << 20);

// ---- 繰越 ------------------------------------------------------------------

struct CarriedForwardRecord {
    BookText name;
    BookText debit; // cumulative from the start of the fiscal year
    BookText credit;
};
// Every record: its name, then a 67-byte block that opens with the debit and
// the credit text.
std::vector<CarriedForwardRecord> ParseCarriedForward(QByteArrayView bytes);
// The records point into the bytes: a temporary would leave them dangling.
std::vector<CarriedForwardRecord> ParseCarriedForward(const QByteArray&& bytes) = delete;

// ---- 振伝 ------------------------------------------------------------------

inline constexpr int kSlipLineLimit = 499; // the slip-entry program's longest slip

struct SlipLineRecord {
    BookText date, debitAmount, debitAccount, description, text2, creditAccount, creditAmount, division;
    Amount debitValue; // SlipAmountValue of the amounts
    Amount creditValue;
    int number = 0; // line in the slip, from 1
};

// Why a slip ended.
enum class SlipEnd {
    Balanced,      // its debit and credit sums agreed
    EndOfFile,     // it ran past the end of the file without agreeing
    LineLimit,     // cut at kSlipLineLimit lines without agreeing
    OtherDivision, // a line of another division ended and discarded it
};

struct SlipRecord {
    int number = 0;    // place in the file, 1, 2, 3, ...
    int firstLine = 0; // index of its first line in SlipFile::lines
    int lineCount = 0; // lines the file holds
    int readLines = 0; // lines as read, with the empty lines past the end of the file
    Amount debitSum;
    Amount creditSum;
    int day = 0;         // SlipDay of its first line's date, read while the bytes are at hand (0: none)
    int debitSides = 0;  // lines with a debit account
    int creditSides = 0; // lines with a credit account
    SlipEnd end = SlipEnd::Balanced;
};

struct SlipFile {
    std::vector<SlipRecord> slips;
    std::vector<SlipLineRecord> lines; // the lines of every slip, slip after slip
    std::span<const SlipLineRecord> linesOf(const SlipRecord& slip) const {
        return {lines.data() + slip.firstLine, static_cast<size_t>(slip.lineCount)};
    }
};

// The month's slips grouped as the ledger reads them: a slip ends at the
// first line where its debit and credit sums agree, or after kSlipLineLimit
// lines. With a division index other than 0, a line of another division ends
// the slip at once. The end of the file is tested only between slips: a slip
// that runs past it reads empty lines, which are counted in readLines but not
// kept.
SlipFile ParseSlips(QByteArrayView bytes, int divisionIndex = 0);
SlipFile ParseSlips(const QByteArray&& bytes, int divisionIndex = 0) = delete; // see ParseCarriedForward

} // namespace ledger
