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

// The refusal in the program's words: "<where> の 3 行目に CP932 で表せない文字「¥」があります: <row>".
QString CsvEncodingProblem(const EncodedCsv& encoded, const QString& where);

} // namespace ledger
