#include "MacJapanese.h"

#include <gtest/gtest.h>

using macjapanese::Decode;
using macjapanese::Encode;

TEST(MacJapanese, DecodesTheMacVariantAndPassesControlBytes) {
    struct Case { QByteArray bytes; QString expected; };
    const Case cases[] = {
        {QByteArray("\x8c\xbb\x8b\xe0"), QString::fromUtf8("現金")},
        {QByteArray("\x5c"), QString::fromUtf8("¥")},
        {QByteArray("\xb1\xb2"), QString::fromUtf8("ｱｲ")},
        {QByteArray("a\tb\r\n", 5), QString::fromUtf8("a\tb\r\n")},
        {QByteArray("\x85\x40"), QString::fromUtf8("①")},
        {QByteArray("A\x8c"), QString::fromUtf8("A\uFFFD")},      // lead byte cut off by the end
        {QByteArray("\xf0\x00", 2), QString::fromUtf8("\uFFFD")}, // not a pair
    };
    for (const Case& c : cases) {
        const QString got = Decode(c.bytes);
        EXPECT_TRUE(got.startsWith(c.expected)) << c.bytes.toHex().constData() << " -> " << got.toStdString();
    }
}

TEST(MacJapanese, EncodeRoundTripsAndMarksWhatItCannotHold) {
    const QString text = QString::fromUtf8("売掛金　株式会社ｶﾀｶﾅ 1,234");
    EXPECT_EQ(Decode(Encode(text)), text);
    EXPECT_EQ(Encode(QString::fromUtf8("€")), QByteArray("?"));
}

TEST(MacJapanese, AnyByteSequenceDecodesWithoutFailing) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(255 - i);
    EXPECT_FALSE(Decode(all).isEmpty());
}
