/*
 * Tests the page-setup text for the ledger printer. That text is the lines version, printer,
 * paper, orientation and margins, with margins in millimetres. It is parsed into a PageSetup,
 * written back, applied to a QPrinter and read back from it, and loaded from and saved to a file
 * under basic()'s 設定 folder. Text that is empty, foreign or describes no printable sheet gives
 * DefaultPageLayout, with valid false and a problem for refused setups. ApplyToPrinter then leaves
 * the printer's own page untouched. The last test feeds 20,000 random and damaged texts to
 * PageSetupBrokenPromise and expects it never to report a broken rule.
 */
#include "PrintSettings.h"

#include "Grobal.h"
#include "PageSetupFixture.h"
#include "PageSetupInvariants.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>

using namespace PrintSettings;

namespace {

// Only gives the PageSetupFixture tests their own suite name.
class PrintSettingsTest : public PageSetupFixture {};

} // namespace

TEST_F(PrintSettingsTest, TextRoundTripsThroughThePrinter) {
    const QString cases[] = {
        PageSetupText("A4", "portrait"),
        PageSetupText("A4", "landscape", "10.00;12.50;10.00;7.25"),
        PageSetupText("B4", "portrait"), // JIS B4
        PageSetupText("ISOB4", "landscape"),
        PageSetupText("Letter", "portrait", "6.35;6.35;6.35;6.35"),
        PageSetupText("custom 200.00x300.00", "portrait", "1.00;2.00;3.00;4.00"),
    };
    for (const QString& text : cases) {
        // Each case is written in the form ToText produces, with two-decimal margins, so it must
        // read back exactly both directly and through a QPrinter.
        EXPECT_EQ(ToText(FromText(text)), text);
        QPrinter printer;
        ApplyToPrinter(printer, text);
        EXPECT_EQ(FromPrinter(printer), text);
    }
    // "B4" means the JIS size; ISO B4 has its own "ISOB4" name.
    EXPECT_EQ(FromText(PageSetupText("B4", "portrait")).layout.pageSize().id(), QPageSize::JisB4);
    const QPageSize custom = FromText(PageSetupText("custom 200.00x300.00", "portrait")).layout.pageSize();
    EXPECT_EQ(custom.size(QPageSize::Millimeter), QSizeF(200, 300));
}

TEST_F(PrintSettingsTest, EmptyOrForeignTextGivesA4Portrait) {
    // A version other than 1 is refused even when the rest would parse, and so is an unknown paper
    // name.
    for (const QString& text : {QString(), QStringLiteral("garbage"), QStringLiteral("version=9\npaper=B4"),
                                PageSetupText("NoSuchPaper", "portrait")}) {
        const PageSetup s = FromText(text);
        EXPECT_EQ(s.layout.pageSize().id(), QPageSize::A4) << text.toStdString();
        EXPECT_EQ(s.layout.orientation(), QPageLayout::Portrait);
        EXPECT_EQ(s.layout.margins(QPageLayout::Millimeter), QMarginsF(0, 0, 0, 0));
    }
    // Margins wider than the paper are not applied.
    EXPECT_EQ(
        FromText(PageSetupText("A4", "portrait", "150;0;150;0")).layout.margins(QPageLayout::Millimeter),
        QMarginsF(0, 0, 0, 0));
}

TEST_F(PrintSettingsTest, NoSavedSetupLeavesThePlatformsDefaultPage) {
    QPrinter printer;
    // Starts from Letter so that any change made by ApplyToPrinter would show.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    for (const QString& text : {QString(), QStringLiteral("garbage")}) {
        ApplyToPrinter(printer, text);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    }
    ApplyToPrinter(printer, PageSetupText("B4", "landscape"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB4);
}

TEST_F(PrintSettingsTest, LoadMissingOrEmptyFile) {
    QString settings = QStringLiteral("kept");
    // With no settings folder, Load returns false and leaves the caller's string as it was.
    EXPECT_FALSE(Load(basic(), settings)) << "no settings folder yet";
    EXPECT_EQ(settings, "kept");

    QDir(basic()).mkdir(QStringLiteral("設定"));
    QFile f(SettingsFilePath(basic()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An empty file still counts as read: the string becomes empty, which parses to A4.
    EXPECT_TRUE(Load(basic(), settings));
    EXPECT_EQ(settings, "");
    EXPECT_EQ(FromText(settings).layout.pageSize().id(), QPageSize::A4);
}

TEST_F(PrintSettingsTest, SaveWritesTheTextByteForByte) {
    const QString text = PageSetupText("B4", "landscape") + QStringLiteral("\nprinter=事務所のプリンター");
    ASSERT_TRUE(Save(basic(), text));
    // Save creates the 設定 folder when it is missing; the test never makes it.
    EXPECT_TRUE(QFile::exists(basic() + QStringLiteral("設定/元帳プリンター設定")));
    QFile f(SettingsFilePath(basic()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the text as UTF-8 with no added line end or marker, so a non-ASCII printer
    // name round-trips.
    EXPECT_EQ(f.readAll(), text.toUtf8());
    QString loaded;
    EXPECT_TRUE(Load(basic(), loaded));
    EXPECT_EQ(loaded, text);
}

TEST_F(PrintSettingsTest, LineEndsOfEveryKindReadAlike) {
    const QString lf = PageSetupText("B4", "landscape", "10.00;12.50;10.00;7.25");
    for (const QString& end : {QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        for (const QString& last : {QString(), end}) {
            QString text = lf;
            // CRLF and lone CR, with or without a final line end, must all give the LF text back.
            text.replace(QLatin1Char('\n'), end);
            text += last;
            const PageSetup s = FromText(text);
            EXPECT_TRUE(s.valid);
            EXPECT_EQ(ToText(s), lf) << text.toStdString();
        }
    }
}

// A setup no sheet can be printed with is refused as a whole, with a reason.
TEST_F(PrintSettingsTest, SetupsNoSheetCanHoldAreRefused) {
    // Refused: negative, NaN, infinite or non-numeric margins; custom sides under 50 mm or over
    // 2000 mm; zero, negative or missing sizes; and named papers as small as A10.
    const QString refused[] = {
        PageSetupText("A4", "portrait", "-10.00;0.00;0.00;0.00"),
        PageSetupText("A4", "portrait", "0.00;0.00;0.00;-0.01"),
        PageSetupText("A4", "portrait", "nan;0;0;0"),
        PageSetupText("A4", "portrait", "inf;0;0;0"),
        PageSetupText("A4", "portrait", "一;0;0;0"),
        PageSetupText("custom 49.99x100.00", "portrait"),
        PageSetupText("custom 100.00x2000.01", "portrait"),
        PageSetupText("custom 0x0", "portrait"),
        PageSetupText("custom -210x297", "portrait"),
        PageSetupText("custom nanx297", "portrait"),
        PageSetupText("custom infx297", "portrait"),
        PageSetupText("custom 210", "portrait"),
        PageSetupText("A10", "portrait"), // 26 × 37 mm
    };
    for (const QString& text : refused) {
        const PageSetup s = FromText(text);
        EXPECT_FALSE(s.valid) << text.toStdString();
        EXPECT_FALSE(s.problem.isEmpty()) << text.toStdString();
        // A refused setup keeps none of its parts; the whole layout is the default.
        EXPECT_EQ(s.layout, DefaultPageLayout()) << text.toStdString();
        QPrinter printer;
        printer.setPageSize(QPageSize(QPageSize::Letter));
        ApplyToPrinter(printer, text);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter) << "the platform's page stays";
    }
    // The 50 mm and 2000 mm limits are inclusive, and named papers from A0 down to A7 pass.
    for (const char* paper : {"custom 50.00x2000.00", "custom 2000.00x50.00", "A0", "A7"}) {
        const PageSetup s = FromText(PageSetupText(paper, "portrait"));
        EXPECT_TRUE(s.valid) << paper;
        EXPECT_TRUE(s.problem.isEmpty()) << paper;
    }
}

TEST_F(PrintSettingsTest, OnlyASmallRegularFileIsRead) {
    const QString file = SettingsFilePath(basic());
    QDir(basic()).mkdir(QStringLiteral("設定"));
    QString settings = QStringLiteral("kept"), problem;
    // A settings folder with no file in it is no fault: the problem text stays empty.
    EXPECT_FALSE(Load(basic(), settings, &problem));
    EXPECT_TRUE(problem.isEmpty()) << "a missing file is no fault";

    struct Case {
        const char* name;
        std::function<void()> make;
        bool read;
        const char* problem; // empty: none
    };
    auto writeBytes = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray good = PageSetupText("B4", "portrait").toUtf8();
    const Case cases[] = {
        {"a folder", [&] { QDir().mkpath(file); }, false, "通常のファイルではない"},
        {"a link to an endless device", [&] { QFile::link(QStringLiteral("/dev/zero"), file); }, false,
         "通常のファイルではない"},
        {"a file over 64 KB",
         [&] { writeBytes(good + QByteArray(kLargestFileBytes + 1 - good.size(), '\n')); }, false, "64 KB"},
        {"a file of 64 KB", [&] { writeBytes(good + QByteArray(kLargestFileBytes - good.size(), '\n')); },
         true, ""},
        {"negative margins", [&] { writeBytes(PageSetupText("A4", "portrait", "-1;0;0;0").toUtf8()); }, true,
         "用紙設定が正しくない"},
    };
    for (const Case& c : cases) {
        // Clears whatever the last case left, whether a folder, a link or a file, before making
        // this one.
        QDir(file).removeRecursively();
        QFile::remove(file);
        c.make();
        settings = QStringLiteral("kept");
        EXPECT_EQ(Load(basic(), settings, &problem), c.read) << c.name;
        // The caller's string changes only when Load reads the file.
        EXPECT_EQ(settings == QStringLiteral("kept"), !c.read) << c.name;
        if (*c.problem)
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem)))
                << c.name << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.isEmpty()) << c.name << ": " << problem.toStdString();
    }
}

// Random and damaged texts: the parser never fails, and every setup it keeps
// is one a sheet can be printed with and that reads back from its own text.
TEST(PageSetupText, AnyTextGivesAPrintableLayout) {
    // The fixed seed means a failing text comes back on every run, and the assert prints it.
    std::mt19937 random(20140401); // fixed: a failure repeats
    auto pick = [&random](std::initializer_list<const char*> choices) {
        return QString::fromUtf8(choices.begin()[random() % choices.size()]);
    };
    // Amounts of millimetres, good and bad ("|" separates them).
    const QStringList numbers =
        QStringLiteral("0|0.00|10|12.5|-0|-0.01|-10|49.99|50|50.00|297|1999.99|2000|"
                       "2000.01|1e308|-1e308|nan|inf|-inf||abc|一|99999999999999999999|"
                       "0x10| 5|5 ")
            .split(QLatin1Char('|'));
    auto number = [&] { return numbers[static_cast<int>(random() % numbers.size())]; };
    auto value = [&](const QString& key) -> QString {
        if (key == QLatin1String("version"))
            return pick({"1", "1", "1", "0", "2", " 1", ""});
        if (key == QLatin1String("paper")) {
            if (random() % 2)
                return pick({"A4", "B4", "A10", "A0", "ISOB4", "Letter", "Custom", "", "a4"});
            // Custom sizes mix good and bad numbers with separators of varying case and form, or
            // with none.
            return QStringLiteral("custom ") + number() + pick({"x", "x", "X", "×", ""}) + number();
        }
        if (key == QLatin1String("margins")) {
            QStringList m;
            // Six times in seven a margins line gets the usual four numbers; otherwise it gets 0
            // to 5.
            for (int n = random() % 7 ? 4 : static_cast<int>(random() % 6); n > 0; --n)
                m << number();
            return m.join(pick({";", ";", ";", ",", ""}));
        }
        if (key == QLatin1String("orientation"))
            return pick({"portrait", "landscape", "Landscape", ""});
        return pick({"", "事務所のプリンター", "=", "a=b"});
    };
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // Every fifth text is up to 63 random bytes, which QString::fromUtf8 decodes however it
        // can.
        if (i % 5 == 0) {
            QByteArray bytes;
            for (int n = random() % 64; n > 0; --n)
                bytes += static_cast<char>(random() % 256);
            text = QString::fromUtf8(bytes);
        } else {
            // Lines of the form the file holds, with odd values and line ends.
            for (int n = 1 + random() % 6; n > 0; --n) {
                const QString key =
                    pick({"version", "version", "paper", "margins", "orientation", "printer", "x"});
                text += key + QLatin1Char('=') + value(key) + pick({"\n", "\n", "\r\n", "\r", ""});
            }
        }
        // An empty result means the parsed setup kept every rule that PageSetupInvariants checks.
        const QString broken = PageSetupBrokenPromise(text);
        ASSERT_TRUE(broken.isEmpty()) << broken.toStdString() << "\n  text: " << text.toStdString();
    }
}
