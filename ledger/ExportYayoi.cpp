// 弥生's journal import format: one row per slip line, CP932, CRLF line
// ends, no header; what its columns cannot hold refuses the whole export.
#include "ExportCommon.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace ledger {

using namespace exporting;

namespace {

// The first `limit` bytes of CP932 text, never half a double-byte character.
QByteArray cutCp932(const QByteArray& bytes, int limit) {
    // Walks by characters, not bytes: a lead byte in 0x81–0x9F or 0xE0–0xFC counts as two bytes,
    // any other byte as one. It stops before the first character that would pass `limit`. With
    // limit 5 and "ab" then two double-byte characters, i goes 1, 2, 4, and the next character
    // would end at 6, so 4 bytes come back.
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

// Bytes written straight into room made beforehand, a part per month: a year
// of busy months is millions of short fields.
class ByteRoom {
  public:
    // Makes sure at least `need` bytes are free past m_used. When it grows, it adds need plus the
    // larger of half the current size and 1 MiB, so growth is geometric. The pointer it returns is
    // where writing resumes, and the caller must write no more than `need` bytes before calling
    // done().
    char* make(qsizetype need) {
        if (m_bytes.size() - m_used < need)
            m_bytes.resize(m_used + need + std::max<qsizetype>(m_bytes.size() / 2, 1 << 20));
        return m_bytes.data() + m_used;
    }
    // `end` must lie in the room that make() last returned, since the next make() may move the
    // buffer.
    void done(const char* end) { m_used = end - m_bytes.constData(); }
    // Starts a new part once the current one is big.
    void nextPart() {
        // A part is closed only once it holds 8 MiB or more, so small months share one part. This
        // is called only at a month's start, so a slip's rows never straddle two parts.
        if (m_used < (8 << 20))
            return;
        // Drops the spare room past the written bytes before the part is handed on.
        m_bytes.truncate(m_used);
        m_parts << std::move(m_bytes);
        m_bytes = QByteArray();
        m_used = 0;
    }
    // Closes the last part and hands over every part; it is meant to be called once, after the
    // last month.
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

// Thrown from any check that the format cannot meet; ExportYayoi catches it and ends the whole
// export with its message.
struct YayoiRefusal {
    QString message;
};

// Caches converted texts by their bytes in the books. Its keys are views of those bytes, and
// clear() runs at each month's start, so it holds only the month in hand.
class YayoiTexts {
  public:
    // Decodes the text, keeps it to one line, trims it and converts it to CP932. A character CP932
    // lacks is reported in badCharacter, which the callers turn into a refusal.
    const Cp932Text& operator()(BookText bytes) {
        auto it = m_texts.find(bytes);
        if (it == m_texts.end())
            it = m_texts.emplace(bytes, ToCp932(OneLine(DecodeText(bytes)).trimmed())).first;
        return it->second;
    }
    void clear() { m_texts.clear(); }

  private:
    std::unordered_map<std::string_view, Cp932Text> m_texts;
};

// A side without an account keeps an empty account and 0 yen and is still written as those empty
// values.
struct YayoiSide {
    QByteArray account; // CP932
    qint64 yen = 0;
};

// A row of the format: a debit side, a credit side and the 摘要.
struct YayoiRow {
    YayoiSide debit, credit;
    QByteArray description;
};

// The journal written a month at a time, each slip its rows.
class YayoiWriter {
  public:
    // The 貸借差額 account name is converted once and is used both as the account and as the 摘要 of
    // every difference row.
    explicit YayoiWriter(ExportResult& result)
        : m_result(result), m_difference(ToCp932(DifferenceAccount())) {}

    // Clears the text cache before any view of the new month's bytes is looked up, then writes the
    // slips in journal order.
    void month(Month m, const ParsedMonth& month) {
        m_texts.clear();
        m_room.nextPart();
        for (const JournalSlip& js : JournalSlipOrder(month))
            slip(m, month, js);
    }

    QByteArrayList parts() { return m_room.parts(); }

  private:
    void slip(Month m, const ParsedMonth& month, const JournalSlip& js) {
        const SlipFile& file = month.slips();
        const SlipRecord& slip = file.slips[static_cast<size_t>(js.index)];
        const std::span<const SlipLineRecord> lines = file.linesOf(slip);
        m_rows.clear();
        qint64 debitSum = 0, creditSum = 0;
        for (const SlipLineRecord& l : lines) {
            // A line with neither account nor amount on either side is skipped; one with only a 摘要
            // gives no row.
            if (l.debitAccount.empty() && l.creditAccount.empty() && l.debitAmount.empty() &&
                l.creditAmount.empty())
                continue; // an empty line carries nothing
            m_rows.push_back(rowOf(month, slip, l, debitSum, creditSum));
        }
        // The difference row comes after the slip's own rows, so it is always the last row.
        if (debitSum != creditSum)
            m_rows.push_back(differenceRow(month, slip, debitSum, creditSum));
        // A slip whose lines were all empty writes nothing and is not counted.
        if (m_rows.empty())
            return;
        if (js.late)
            m_result.notes << LateDateNote(month, slip.number, OneLine(DecodeText(lines.front().date)));
        write(m, js.day, slip.number);
        ++m_result.slips;
    }

    // "<slip> の <line> 行目"
    static QString where(const ParsedMonth& month, const SlipRecord& slip, int line) {
        return QStringLiteral("%1 の %2 行目").arg(SlipName(month, slip.number)).arg(line);
    }
    // line 0: the slip as a whole (its 貸借差額 row).
    [[noreturn]] static void refuse(const ParsedMonth& month, const SlipRecord& slip, int line,
                                    const QString& what) {
        throw YayoiRefusal{
            QStringLiteral("弥生インポート形式に書き出せません: %1: %2")
                .arg(line > 0 ? where(month, slip, line) : SlipName(month, slip.number), what)};
    }

    YayoiRow rowOf(const ParsedMonth& month, const SlipRecord& slip, const SlipLineRecord& l,
                   qint64& debitSum, qint64& creditSum) {
        YayoiRow row;
        const std::tuple<bool, BookText, BookText, const Amount*, YayoiSide*> sides[] = {
            {true, l.debitAccount, l.debitAmount, &l.debitValue, &row.debit},
            {false, l.creditAccount, l.creditAmount, &l.creditValue, &row.credit}};
        for (const auto& [debitSide, accountBytes, amountText, value, side] : sides) {
            const QString sideName = debitSide ? QStringLiteral("借方") : QStringLiteral("貸方");
            // An empty amount text counts as 0 yen, whatever value was parsed for it.
            const qint64 yen = amountText.empty() ? 0 : value->rounded();
            // A side with an amount but no account is only noted, not refused; the row keeps its
            // other side.
            if (accountBytes.empty()) {
                if (yen != 0)
                    m_result.notes << QStringLiteral("%1: %2の金額 %3 に科目がありません")
                                          .arg(where(month, slip, l.number), sideName, FormatYen(yen));
                continue;
            }
            // Checks run in order: encoding, account length, sign and fit, then digit count. The
            // first failure throws, so no later check runs.
            const Cp932Text& account = m_texts(accountBytes);
            if (!account.badCharacter.isEmpty())
                refuse(month, slip, l.number,
                       QStringLiteral("%1科目「%2」に CP932 で表せない文字「%3」があります")
                           .arg(sideName, account.text, account.badCharacter));
            if (account.bytes.size() > kYayoiAccountBytes)
                refuse(month, slip, l.number,
                       QStringLiteral("%1科目「%2」が %3 バイト (半角 %3 文字) を超えます")
                           .arg(sideName, account.text)
                           .arg(kYayoiAccountBytes));
            if (!value->fits || yen < 0)
                refuse(month, slip, l.number,
                       QStringLiteral("%1金額 %2 は負の金額か大きすぎる金額です")
                           .arg(sideName, DecodeText(amountText)));
            if (DigitsOf(yen) > kYayoiAmountDigits)
                refuse(month, slip, l.number,
                       QStringLiteral("%1金額 %2 が %3 桁を超えます")
                           .arg(sideName, FormatYen(yen))
                           .arg(kYayoiAmountDigits));
            // A fractional amount is written rounded, and the rounding is noted.
            if (value->fraction != 0)
                m_result.notes << FractionNote(month, slip.number, l.number, debitSide, amountText, yen);
            side->account = account.bytes;
            side->yen = yen;
            (debitSide ? debitSum : creditSum) += yen;
        }
        row.description = descriptionOf(month, slip, l);
        return row;
    }

    // 摘要, then 摘要2 where the column has room.
    QByteArray descriptionOf(const ParsedMonth& month, const SlipRecord& slip, const SlipLineRecord& l) {
        // Both texts are checked for CP932 even when 摘要2 will be cut off entirely.
        const Cp932Text& description = m_texts(l.description);
        const Cp932Text& text2 = m_texts(l.text2);
        for (const Cp932Text* t : {&description, &text2})
            if (!t->badCharacter.isEmpty())
                refuse(month, slip, l.number,
                       QStringLiteral("摘要「%1」に CP932 で表せない文字「%2」があります")
                           .arg(t->text, t->badCharacter));
        QByteArray whole = description.bytes;
        // A single space joins the two only when both are non-empty: "A" and "B" give "A B", and
        // "" and "B" give "B".
        if (!text2.bytes.isEmpty())
            whole += (whole.isEmpty() ? QByteArray() : QByteArrayLiteral(" ")) + text2.bytes;
        const QByteArray cut =
            whole.size() <= kYayoiDescriptionBytes ? whole : cutCp932(whole, kYayoiDescriptionBytes);
        // The note shows the full decoded text, so what was cut can be seen.
        if (cut.size() < whole.size())
            m_result.notes << QStringLiteral("%1: 摘要を %2 バイトで切りました: %3")
                                  .arg(where(month, slip, l.number))
                                  .arg(kYayoiDescriptionBytes)
                                  .arg(description.text +
                                       (text2.text.isEmpty() ? QString() : QLatin1Char(' ') + text2.text));
        return cut;
    }

    // The difference of a slip whose sides differ, on its short side.
    YayoiRow differenceRow(const ParsedMonth& month, const SlipRecord& slip, qint64 debitSum,
                           qint64 creditSum) {
        YayoiRow row;
        // For debit 1000 and credit 1200 the debit side gets 貸借差額 200 and the credit side stays
        // empty; with debit 1200 and credit 1000 the credit side gets it.
        YayoiSide& shortSide = debitSum < creditSum ? row.debit : row.credit;
        shortSide.account = m_difference.bytes;
        shortSide.yen = debitSum < creditSum ? creditSum - debitSum : debitSum - creditSum;
        // Amounts of 11 digits each can differ by 12.
        if (DigitsOf(shortSide.yen) > kYayoiAmountDigits)
            refuse(month, slip, 0,
                   QStringLiteral("%1 %2 が %3 桁を超えます")
                       .arg(DifferenceAccount(), FormatYen(shortSide.yen))
                       .arg(kYayoiAmountDigits));
        row.description = m_difference.bytes;
        m_result.differences = true;
        m_result.notes << UnbalancedNote(month, slip.number, debitSum, creditSum,
                                         QStringLiteral("の行にしました"));
        return row;
    }

    // The slip's rows, straight into the room made for them.
    void write(Month m, int day, int slipNumber) {
        // Room for the rows: a quoted field may double.
        qsizetype need = 0;
        for (const YayoiRow& row : m_rows)
            need += 96 + 2 * (row.debit.account.size() + row.credit.account.size() + row.description.size());
        char* out = m_room.make(need);
        auto put = [&out](const char* text, qsizetype n) {
            std::memcpy(out, text, static_cast<size_t>(n));
            out += n;
        };
        auto putNumber = [&out](qint64 value) { out = std::to_chars(out, out + 24, value).ptr; };
        // A CSV field: quoted when it holds a comma or a quote.
        auto putField = [&](const QByteArray& field) {
            // A field with no comma and no quote goes out as it is; otherwise it is quoted and
            // each quote inside is doubled.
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
        // Builds the date once per slip: the year, then month and day as two digits each, so month
        // 4 and day 7 add "/04/07".
        char date[16];
        char* dateEnd = std::to_chars(date, date + 8, m.year).ptr;
        for (const int part : {m.month, day}) {
            *dateEnd++ = '/';
            *dateEnd++ = static_cast<char>('0' + part / 10);
            *dateEnd++ = static_cast<char>('0' + part % 10);
        }
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const YayoiRow& row = m_rows[i];
            // A slip of one row gets 2111. With more rows the first gets 2110, the last 2101 and
            // any between them 2100, so three rows give 2110, 2100, 2101.
            const char* flag = m_rows.size() == 1      ? "2111,"
                               : i == 0                ? "2110,"
                               : i + 1 < m_rows.size() ? "2100,"
                                                       : "2101,";
            put(flag, 5);
            // The slip number, an empty field, then the date.
            putNumber(slipNumber);
            put(",,", 2);
            put(date, dateEnd - date);
            // Each side writes its account, three empty fields, its amount and an empty 税金額 field;
            // a side without an account writes an empty account and 0.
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
        m_room.done(out);
    }

    ExportResult& m_result;
    const Cp932Text m_difference;
    ByteRoom m_room;
    YayoiTexts m_texts;
    std::vector<YayoiRow> m_rows; // of the slip in hand
};

} // namespace

ExportResult ExportYayoi(const QString& basicPath, const Chart& chart, Month from, Month to,
                         const ExportProgress& progress) {
    (void)chart;
    ExportResult result;
    YayoiWriter writer(result);
    // A refusal from any month stops the walk over the months. Its message replaces the notes, and
    // no parts are returned.
    try {
        ForEachMonth(basicPath, from, to, progress, result,
                     [&](Month m, const ParsedMonth& month) { writer.month(m, month); });
    } catch (const YayoiRefusal& refusal) {
        result.refusal = refusal.message;
        result.notes.clear();
        return result;
    }
    // 弥生's journal holds slips alone: months with carried-forward balances
    // and no slip give it nothing.
    if (result.slips == 0 && result.ok())
        result.nothing = result.monthsWithBooks == 0
                             ? NoBooksText(from, to)
                             : QStringLiteral("%1 の帳簿には伝票がありません").arg(PeriodText(from, to));
    // Parts are taken only from a successful run, so a failed export returns none.
    if (result.ok())
        result.parts = writer.parts();
    return result;
}

} // namespace ledger
