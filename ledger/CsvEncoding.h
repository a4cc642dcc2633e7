#pragma once
// The bytes of a CSV text in the encoding the user chose: UTF-8 (standard
// output's default), UTF-8 with a byte-order mark (so that a Japanese
// spreadsheet opens the file as UTF-8; the default for files), or CP932 (what
// that spreadsheet reads without a mark). A text with a character CP932 has no
// form for is refused as a whole, naming the row: nothing half-converted is
// ever written.

#include <QByteArray>
#include <QString>

#include <optional>

namespace ledger {

enum class CsvEncoding { Utf8, Utf8Bom, Cp932 };

// "utf-8", "utf-8-bom", "cp932" (as --encoding takes them); nothing otherwise.
std::optional<CsvEncoding> CsvEncodingNamed(const QString& name);
QString CsvEncodingName(CsvEncoding encoding);

struct EncodedCsv {
    QByteArray bytes;     // the whole text (empty when refused)
    int badRow = 0;       // > 0: the line (from 1) with a character CP932 cannot hold
    QString badCharacter; // that character
    QString badRowText;   // that line, without its line break
    bool ok() const { return badRow == 0; }
};

// The text's bytes in the encoding; line breaks are kept as they are.
EncodedCsv EncodeCsv(const QString& text, CsvEncoding encoding);

// A CSV encoded a piece at a time as it is made, each piece whole lines: the
// same bytes, and the same refusal, as EncodeCsv of the whole text, without
// the whole text ever being held.
class CsvEncoder {
  public:
    explicit CsvEncoder(CsvEncoding encoding) : m_encoding(encoding) {}
    // False, and nothing more taken, once a piece holds a character the
    // encoding has no form for.
    bool add(const QString& lines);
    bool ok() const { return m_out.ok(); }
    // The bytes so far, or the refusal; the encoder starts afresh.
    EncodedCsv take();

  private:
    CsvEncoding m_encoding;
    EncodedCsv m_out;
    int m_rows = 0;      // lines taken so far
    bool m_first = true; // the byte-order mark goes before the first piece only
};

// The refusal in the program's words: "<where> の 3 行目に CP932 で表せない文字「¥」があります: <row>".
QString CsvEncodingProblem(const EncodedCsv& encoded, const QString& where);

} // namespace ledger
