/*
 * Tests Decode and Encode between bytes and QString. The cases cover fixed byte strings, every
 * lone byte checked against a written-out expectation, two-byte pairs including the 外字 area, and
 * recovery after a byte that cannot start or finish a pair. They also check round trips through
 * Encode and a character Encode cannot hold. Decode is expected to return text for any input and
 * to mark what it cannot map with U+FFFD.
 */
#include "MacJapanese.h"

#include <gtest/gtest.h>

using macjapanese::Decode;
using macjapanese::Encode;

TEST(MacJapanese, DecodesTheMacVariantAndPassesControlBytes) {
    struct Case {
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {QByteArray("\x8c\xbb\x8b\xe0"), QString::fromUtf8("現金")},
        {QByteArray("\x5c"), QString::fromUtf8("¥")},
        {QByteArray("\xb1\xb2"), QString::fromUtf8("ｱｲ")},
        {QByteArray("a\tb\r\n", 5), QString::fromUtf8("a\tb\r\n")},
        {QByteArray("\x85\x40"), QString::fromUtf8("①")},
        {QByteArray("A\x8c"), QString::fromUtf8("A\uFFFD")},      // lead byte cut off by the end
        {QByteArray("\xf0\x00", 2), QString::fromUtf8("\uFFFD")}, // not a pair
    };
    // Only a prefix is compared, so these cases fix the leading characters and ignore anything
    // Decode gives after them.
    for (const Case& c : cases) {
        const QString got = Decode(c.bytes);
        EXPECT_TRUE(got.startsWith(c.expected)) << c.bytes.toHex().constData() << " -> " << got.toStdString();
    }
}

TEST(MacJapanese, EncodeRoundTripsAndMarksWhatItCannotHold) {
    // A mix of full-width, ideographic-space, half-width katakana and ASCII text must come back
    // unchanged after Encode then Decode.
    const QString text = QString::fromUtf8("売掛金　株式会社ｶﾀｶﾅ 1,234");
    EXPECT_EQ(Decode(Encode(text)), text);
    // A character with no byte form is written as a single "?" rather than dropped or failing.
    EXPECT_EQ(Encode(QString::fromUtf8("€")), QByteArray("?"));
}

TEST(MacJapanese, AnyByteSequenceDecodesWithoutFailing) {
    // The 256 byte values are written ascending, then the same values descending. Every byte
    // appears both after and before other bytes, so each can be tried as the start of a pair.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(255 - i);
    // Only non-empty output is checked: the case passes as long as Decode returns without failing
    // on this input.
    EXPECT_FALSE(Decode(all).isEmpty());
}

// Every single byte, checked against the table the books are written in.
TEST(MacJapanese, EverySingleByteDecodesExactly) {
    // The expected character for a byte given alone. A byte not listed here gives U+FFFD,
    // including a byte that would start a pair, because the input ends right after it.
    auto expected = [](int b) -> char16_t {
        if (b == 0x5C)
            return u'¥';
        if (b < 0x80)
            return static_cast<char16_t>(b); // ASCII and the control bytes pass through
        if (b == 0x80)
            return u'\\';
        if (b == 0xA0)
            return 0x00A0;
        if (b >= 0xA1 && b <= 0xDF)
            return static_cast<char16_t>(0xFF61 + (b - 0xA1)); // half-width katakana
        if (b == 0xFD)
            return u'©';
        if (b == 0xFE)
            return u'™';
        return QChar::ReplacementCharacter; // a lead byte cut off by the end, or no character
    };
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString got = Decode(&byte, 1);
        // Each lone byte must give exactly one character: never nothing, and never two.
        ASSERT_EQ(got.size(), 1) << std::hex << b;
        EXPECT_EQ(got[0].unicode(), expected(b)) << std::hex << b;
    }
}

TEST(MacJapanese, PairsUserDefinedCharactersAndRecoveryAfterABadByte) {
    struct Case {
        QByteArray bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {QByteArray("\x81\x40"), u"\u3000"},
        {QByteArray("\x88\x9f"), u"亜"},
        {QByteArray("\x87\x40"), u"㈰"},
        // 外字: the user-defined area stays one character per pair.
        {QByteArray("\xf0\x40"), u"\uE000"},
        {QByteArray("\xf0\x7e"), u"\uE03E"},
        {QByteArray("\xf0\x80"), u"\uE03F"},
        {QByteArray("\xfc\xfc"), u"\uE98B"},
        {QByteArray("\xf5\x9e"
                    "A"),
         u"\uE409A"},
        // A lead byte without a valid second byte gives up that byte only.
        {QByteArray("\xf0 1"), u"\uFFFD 1"},
        {QByteArray("\x81\x20"
                    "5"),
         u"\uFFFD 5"},
        {QByteArray("\x88\x0a"
                    "A"),
         u"\uFFFD\nA"},
        {QByteArray("\xff"
                    "12"),
         u"\uFFFD12"},
    };
    // Compared as whole std::u16string values, not by prefix as in the first test, so a stray
    // extra character after a bad byte would fail.
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes).toStdU16String(), c.expected) << c.bytes.toHex().constData();
    // The user-defined characters must survive Encode then Decode. The list takes in the first and
    // last values from the table above, plus the values on either side of the 0x7E/0x80
    // second-byte gap.
    for (int cp : {0xE000, 0xE03E, 0xE03F, 0xE409, 0xE98B}) {
        const QString ch(QChar(static_cast<char16_t>(cp)));
        EXPECT_EQ(Decode(Encode(ch)), ch) << std::hex << cp;
    }
}
