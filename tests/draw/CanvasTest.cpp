#include "Canvas.h"
#include "CanvasOutline.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// A frame "width - 1 wide" at 0 runs along the first and the last pixel
// column and row of the picture, and nowhere else.
TEST(DrawOutline, FramesTheOuterPixelsOfAPicture) {
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterCanvas g(painter, image.width(), image.height());
        g.setColor(Qt::black);
        DrawOutline(g, 0, 0, g.width() - 1, g.height() - 1);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            EXPECT_EQ(image.pixelColor(x, y), edge ? QColor(Qt::black) : QColor(Qt::white)) << x << "," << y;
        }
}

TEST(ResolveFont, LayoutFontsHaveInstalledStandInsSizedInPixels) {
    struct Case {
        const char* name;
        const char* family;
    };
    const Case cases[] = {
        {"アニト-Ｌ等幅", "IPAGothic"},       {"アニト-Ｍ等幅", "IPAGothic"}, {"Anito L-Mono", "IPAGothic"},
        {"ヒラギノ明朝 Pro W3", "IPAMincho"}, {"ＤＦ隷書体", "IPAMincho"},    {"System", "IPAPGothic"},
        {"IPAGothic", "IPAGothic"}, // an installed name is kept
    };
    for (const Case& c : cases) {
        const QFont font = ResolveFont(QString::fromUtf8(c.name), 18, true);
        EXPECT_EQ(font.family(), QString::fromUtf8(c.family)) << c.name;
        EXPECT_EQ(font.pixelSize(), 18) << c.name;
        EXPECT_TRUE(font.bold()) << c.name;
    }
    // A size below one pixel is drawn at one.
    EXPECT_EQ(ResolveFont(QStringLiteral("System"), 0.5, false).pixelSize(), 1);
}

// The recording canvas's fixed metrics are what the print tests predict
// coordinates from: half-width for Latin-1, full width beyond.
TEST(RecordingCanvas, MeasuresHalfAndFullWidthCharactersAndCountsPages) {
    RecordingCanvas g(100, 200);
    EXPECT_EQ(g.textWidth(QStringLiteral("AB")), 10);
    EXPECT_EQ(g.textWidth(QStringLiteral("漢a")), 15);
    EXPECT_EQ(g.textWidth(QStringLiteral("¥©")), 10);
    g.setFont(QStringLiteral("f"), 12, true);
    g.drawText(1, 2, QStringLiteral("x"));
    EXPECT_TRUE(g.nextPage());
    g.drawLine(3, 4, 5, 6);
    ASSERT_EQ(g.texts().size(), 1);
    EXPECT_EQ(g.texts()[0].page, 1);
    EXPECT_TRUE(g.texts()[0].bold);
    ASSERT_EQ(g.lines().size(), 1);
    EXPECT_EQ(g.lines()[0].page, 2);
}
