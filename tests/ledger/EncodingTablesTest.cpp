// The tables the program decodes and encodes with are POCO's encodings to the
// byte: every byte, every byte pair and every character of the BMP give what
// POCO gives (the program no longer loads POCO when it runs).
#include "CsvEncoding.h"
#include "MacJapanese.h"

#include <Poco/MacJapaneseEncoding.h>
#include <Poco/Windows932Encoding.h>

#include <gtest/gtest.h>

namespace {

// POCO's MacJapanese decoding of one character at the start of the bytes, as
// the reader applied it before the tables: the code point and the bytes taken,
// or U+FFFD for the lead byte alone.
std::pair<int, int> PocoCharacter(const unsigned char* p, int available) {
    static const Poco::MacJapaneseEncoding mac;
    const int m = mac.characterMap()[p[0]];
    if (m >= 0)
        return {m, 1};
    if (m == -1 || available < -m)
        return {0xFFFD, 1};
    const int cp = mac.queryConvert(p, -m);
    return cp < 0 ? std::pair{0xFFFD, 1} : std::pair{cp, -m};
}

QString PocoForm(const Poco::TextEncoding& encoding, int cp) {
    unsigned char buffer[8];
    const int n = encoding.convert(cp, buffer, sizeof buffer);
    return n <= 0 ? QString() : QString::fromLatin1(reinterpret_cast<const char*>(buffer), n);
}

} // namespace

TEST(EncodingTables, EveryByteAndBytePairDecodesAsPocoDecodesIt) {
    int differences = 0;
    for (int lead = 0x20; lead < 0x100; ++lead) {
        // 外字 (0xF0-0xFC with a trail byte) take the Private Use Area, not POCO's reading.
        if (lead >= 0xF0 && lead <= 0xFC)
            continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            if (lead == 0x7F)
                continue;
            const unsigned char bytes[2] = {static_cast<unsigned char>(lead),
                                            static_cast<unsigned char>(trail)};
            // The pair as POCO reads it: a valid pair is one character; otherwise
            // the lead byte is U+FFFD and the trail byte is read on its own.
            QString expected;
            for (int at = 0; at < 2;) {
                if (bytes[at] < 0x20 || bytes[at] == 0x7F) {
                    expected += QChar(bytes[at++]);
                    continue;
                }
                const auto [cp, taken] = PocoCharacter(bytes + at, 2 - at);
                const char32_t c = static_cast<char32_t>(cp);
                expected += QString::fromUcs4(&c, 1);
                at += taken;
            }
            const QString decoded = macjapanese::Decode(reinterpret_cast<const char*>(bytes), 2);
            if (decoded != expected && ++differences <= 5)
                ADD_FAILURE() << std::hex << lead << " " << trail << " -> " << decoded.toStdString();
        }
    }
    EXPECT_EQ(differences, 0);
    // A lead byte at the very end is one U+FFFD.
    EXPECT_EQ(macjapanese::Decode("\x82", 1), QString(QChar(QChar::ReplacementCharacter)));
}

TEST(EncodingTables, EveryCharacterEncodesAsPocoEncodesIt) {
    const Poco::MacJapaneseEncoding mac;
    const Poco::Windows932Encoding cp932;
    int differences = 0;
    for (int cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const QString text(QChar(static_cast<char16_t>(cp)));
        // MacJapanese: the Private Use Area is the 外字 (see MacJapanese.h).
        if (cp < 0xE000 || cp > 0xF8FF) {
            const QString poco = PocoForm(mac, cp);
            const QByteArray ours = macjapanese::Encode(text);
            if (ours != (poco.isEmpty() ? QByteArray("?") : poco.toLatin1()) && ++differences <= 5)
                ADD_FAILURE() << "MacJapanese U+" << std::hex << cp;
        }
        const QString poco = PocoForm(cp932, cp);
        const ledger::EncodedCsv ours = ledger::EncodeCsv(text, ledger::CsvEncoding::Cp932);
        if ((ours.ok() ? ours.bytes : QByteArray()) != poco.toLatin1() && ++differences <= 5)
            ADD_FAILURE() << "CP932 U+" << std::hex << cp;
    }
    EXPECT_EQ(differences, 0);
}
