#include "CsvEncoding.h"

#include <QStringList>

#include <gtest/gtest.h>

using ledger::CsvEncoding;

struct EncodingCase {
    const char* text; // UTF-8
    CsvEncoding encoding;
    QByteArray bytes; // expected; empty when refused
    int badRow;
    const char* badCharacter;
};

class CsvEncodingCases : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(CsvEncodingCases, BytesOrTheRowThatCannotBeHeld) {
    const EncodingCase& c = GetParam();
    const ledger::EncodedCsv out = ledger::EncodeCsv(QString::fromUtf8(c.text), c.encoding);
    EXPECT_EQ(out.bytes.toHex(' '), c.bytes.toHex(' '));
    EXPECT_EQ(out.badRow, c.badRow);
    EXPECT_EQ(out.badCharacter, QString::fromUtf8(c.badCharacter));
    EXPECT_EQ(out.ok(), c.badRow == 0);

    // The same text encoded a line at a time: the same bytes (one byte-order
    // mark), the same refusal with the row counted through the pieces.
    ledger::CsvEncoder pieces(c.encoding);
    for (const QString& line : QString::fromUtf8(c.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        pieces.add(line + QLatin1Char('\n'));
    const ledger::EncodedCsv joined = pieces.take();
    EXPECT_EQ(joined.bytes.toHex(' '), out.bytes.toHex(' '));
    EXPECT_EQ(joined.badRow, out.badRow);
    EXPECT_EQ(joined.badCharacter, out.badCharacter);
    EXPECT_EQ(joined.badRowText, out.badRowText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvEncodingCases,
    ::testing::Values(
        EncodingCase{"現金,1\n", CsvEncoding::Utf8, QByteArray("\xE7\x8F\xBE\xE9\x87\x91,1\n"), 0, ""},
        EncodingCase{"現金,1\n", CsvEncoding::Utf8Bom, QByteArray("\xEF\xBB\xBF\xE7\x8F\xBE\xE9\x87\x91,1\n"),
                     0, ""},
        EncodingCase{"現金,1\n", CsvEncoding::Cp932, QByteArray("\x8C\xBB\x8B\xE0,1\n"), 0, ""},
        // Half-width kana, NEC specials, the full-width space, CR LF.
        EncodingCase{"ｱ①\xE3\x80\x80\r\n", CsvEncoding::Cp932, QByteArray("\xB1\x87\x40\x81\x40\r\n"), 0, ""},
        // MacJapanese's ¥, ™, © and no-break space have no CP932 form.
        EncodingCase{"科目\n売上\n値引 ¥100\n", CsvEncoding::Cp932, {}, 3, "¥"},
        EncodingCase{"作品™\n", CsvEncoding::Cp932, {}, 1, "™"},
        EncodingCase{"a\nb\nc\xC2\xA0\n", CsvEncoding::Cp932, {}, 3, "\xC2\xA0"},
        EncodingCase{"\xF0\xA0\xAE\xB7\n", CsvEncoding::Cp932, {}, 1, "\xF0\xA0\xAE\xB7"}, // outside the BMP
        EncodingCase{"値引 ¥100\n", CsvEncoding::Utf8,
                     QByteArray("\xE5\x80\xA4\xE5\xBC\x95 \xC2\xA5"
                                "100\n"),
                     0, ""}));

TEST(CsvEncoding, RefusalNamesTheRow) {
    const ledger::EncodedCsv out =
        ledger::EncodeCsv(QStringLiteral("科目\r\n売上,値引 ¥100,1\r\n"), CsvEncoding::Cp932);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.badRowText, QStringLiteral("売上,値引 ¥100,1"));
    EXPECT_EQ(ledger::CsvEncodingProblem(out, QStringLiteral("a.csv")),
              QStringLiteral("a.csv の 2 行目に CP932 で表せない文字「¥」があります: 売上,値引 ¥100,1"));
}

TEST(CsvEncoding, Names) {
    for (CsvEncoding e : {CsvEncoding::Utf8, CsvEncoding::Utf8Bom, CsvEncoding::Cp932})
        EXPECT_EQ(ledger::CsvEncodingNamed(ledger::CsvEncodingName(e)), e);
    EXPECT_EQ(ledger::CsvEncodingNamed(QStringLiteral("utf-8-bom")), CsvEncoding::Utf8Bom);
    EXPECT_FALSE(ledger::CsvEncodingNamed(QStringLiteral("UTF8")));
    EXPECT_FALSE(ledger::CsvEncodingNamed(QStringLiteral("shift_jis")));
}
