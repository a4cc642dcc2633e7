/*
 * Turns a CSV text into bytes in one of three encodings. For UTF-8 the text is copied as it is,
 * with a byte-order mark in front when the encoding asks for one. For CP932 each UTF-16 unit is
 * looked up in a table. At the first unit the table has no form for, every byte converted so far
 * is dropped, and the result holds the row, the character and that row's text instead. CsvEncoder
 * passes each piece to EncodeCsv, gives only the first piece the mark, and shifts row numbers by
 * the lines already taken. CsvEncodingProblem turns a refusal into a message.
 */
#include "CsvEncoding.h"

#include "tables/EncodingTables.h"

namespace ledger {

std::optional<CsvEncoding> CsvEncodingNamed(const QString& name) {
    if (name == QLatin1String("utf-8"))
        return CsvEncoding::Utf8;
    if (name == QLatin1String("utf-8-bom"))
        return CsvEncoding::Utf8Bom;
    if (name == QLatin1String("cp932"))
        return CsvEncoding::Cp932;
    return std::nullopt;
}

QString CsvEncodingName(CsvEncoding encoding) {
    switch (encoding) {
    case CsvEncoding::Utf8:
        return QStringLiteral("utf-8");
    case CsvEncoding::Utf8Bom:
        return QStringLiteral("utf-8-bom");
    case CsvEncoding::Cp932:
        return QStringLiteral("cp932");
    }
    // This is reached only for a value outside the three enumerators.
    return {};
}

EncodedCsv EncodeCsv(const QString& text, CsvEncoding encoding) {
    EncodedCsv out;
    if (encoding != CsvEncoding::Cp932) {
        if (encoding == CsvEncoding::Utf8Bom)
            out.bytes = QByteArrayLiteral("\xEF\xBB\xBF");
        out.bytes += text.toUtf8();
        return out;
    }
    // A CP932 form is one or two bytes, so twice the UTF-16 length is always enough room.
    out.bytes.reserve(text.size() * 2);
    // The row counts from 1, and rowStart follows the index just after the last '\n', so a refusal
    // can name its line and quote it.
    int row = 1;
    qsizetype rowStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) { // ASCII is itself in CP932
            out.bytes += static_cast<char>(u);
            if (u == u'\n') {
                ++row;
                rowStart = i + 1;
            }
            continue;
        }
        // A character outside the BMP (a surrogate pair) has no CP932 form.
        const unsigned form = QChar::isSurrogate(u) ? 0 : encodingtables::kCp932Form[u];
        if (form == 0) {
            const qsizetype rowEnd = text.indexOf(QLatin1Char('\n'), i);
            // Resetting the result drops the bytes already made, so a refusal never carries a
            // partial text.
            out = EncodedCsv{};
            out.badRow = row;
            // When the high half of a surrogate pair is followed by another unit, both units are
            // quoted.
            out.badCharacter = text.mid(i, QChar::isHighSurrogate(u) && i + 1 < text.size() ? 2 : 1);
            // The quoted row runs from rowStart to the next '\n', or to the end of the text, and a
            // CRLF's '\r' is removed.
            out.badRowText = text.mid(rowStart, (rowEnd < 0 ? text.size() : rowEnd) - rowStart);
            if (out.badRowText.endsWith(QLatin1Char('\r')))
                out.badRowText.chop(1);
            return out;
        }
        // A form of 0x100 or more takes two bytes, high byte first: 0x1234 gives 0x12 and then
        // 0x34.
        if (form >= 0x100)
            out.bytes += static_cast<char>(form >> 8);
        out.bytes += static_cast<char>(form & 0xFF);
    }
    return out;
}

bool CsvEncoder::add(const QString& lines) {
    // After a refusal, m_out keeps it and every later piece is ignored.
    if (!m_out.ok())
        return false;
    // Pieces after the first are written as plain UTF-8, so the mark appears only once.
    const CsvEncoding encoding =
        m_first || m_encoding != CsvEncoding::Utf8Bom ? m_encoding : CsvEncoding::Utf8;
    m_first = false;
    EncodedCsv piece = EncodeCsv(lines, encoding);
    if (!piece.ok()) {
        // A row number counts from the start of its piece. Adding the lines already taken gives
        // the row in the whole text: with 10 lines before it, row 3 of the piece becomes 13.
        piece.badRow += m_rows;
        m_out = std::move(piece);
        return false;
    }
    m_out.bytes += piece.bytes;
    // Only '\n' is counted, so the numbers line up only when every piece ends on a whole line.
    m_rows += static_cast<int>(lines.count(QLatin1Char('\n')));
    return true;
}

EncodedCsv CsvEncoder::take() {
    EncodedCsv out = std::move(m_out);
    // Clearing the state lets the encoder be used again, and its next piece gets the mark again.
    m_out = {};
    m_rows = 0;
    m_first = true;
    return out;
}

QString CsvEncodingProblem(const EncodedCsv& encoded, const QString& where) {
    return QStringLiteral("%1 の %2 行目に CP932 で表せない文字「%3」があります: %4")
        .arg(where)
        .arg(encoded.badRow)
        .arg(encoded.badCharacter, encoded.badRowText);
}

} // namespace ledger
