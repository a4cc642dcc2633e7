/*
 * Chooses the encoding, encodes the whole text, and only then writes it, so a refusal leaves
 * standard output empty.
 */
#include "CsvOutput.h"

#include "CsvEncoding.h"

#include <cstdio>

QString UnknownEncodingMessage(const QString& encodingName) {
    return QStringLiteral("--encoding には utf-8, utf-8-bom, cp932 のいずれかを指定してください: %1")
        .arg(encodingName);
}

int WriteCsvToStdout(const QString& text, const QString& encodingName) {
    // An empty name means UTF-8 without a byte-order mark; any other name must be one that
    // CsvEncodingNamed knows, or the run ends with status 2.
    const std::optional<ledger::CsvEncoding> encoding =
        encodingName.isEmpty() ? ledger::CsvEncoding::Utf8 : ledger::CsvEncodingNamed(encodingName);
    if (!encoding) {
        std::fprintf(stderr, "%s\n", qPrintable(UnknownEncodingMessage(encodingName)));
        return 2;
    }
    const ledger::EncodedCsv encoded = ledger::EncodeCsv(text, *encoding);
    if (!encoded.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(ledger::CsvEncodingProblem(encoded, QStringLiteral("CSV"))));
        return 2;
    }
    std::fwrite(encoded.bytes.constData(), 1, static_cast<size_t>(encoded.bytes.size()), stdout);
    return 0;
}
