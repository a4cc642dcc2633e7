#include "PrintSettings.h"

#include "Grobal.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PrintSettings;

namespace {

QString Text(const char* paper, const char* orientation, const char* margins = "0.00;0.00;0.00;0.00") {
    return QStringLiteral("version=1\nprinter=\npaper=%1\norientation=%2\nmargins=%3")
        .arg(QString::fromUtf8(paper), QString::fromUtf8(orientation), QString::fromUtf8(margins));
}

class PrintSettingsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString basic() const { return dir.path() + QLatin1Char('/'); }
    void SetUp() override { Grobal::gPrintSettings.clear(); }
    void TearDown() override { Grobal::gPrintSettings.clear(); }

    QString fileContent() const {
        QFile f(SettingsFilePath(basic()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
};

} // namespace

TEST_F(PrintSettingsTest, TextRoundTripsThroughThePrinter) {
    const QString cases[] = {
        Text("A4", "portrait"),
        Text("A4", "landscape", "10.00;12.50;10.00;7.25"),
        Text("B4", "portrait"), // JIS B4
        Text("ISOB4", "landscape"),
        Text("Letter", "portrait", "6.35;6.35;6.35;6.35"),
        Text("custom 200.00x300.00", "portrait", "1.00;2.00;3.00;4.00"),
    };
    for (const QString& text : cases) {
        EXPECT_EQ(ToText(FromText(text)), text);
        QPrinter printer;
        ApplyToPrinter(printer, text);
        EXPECT_EQ(FromPrinter(printer), text);
    }
    EXPECT_EQ(FromText(Text("B4", "portrait")).layout.pageSize().id(), QPageSize::JisB4);
    const QPageSize custom = FromText(Text("custom 200.00x300.00", "portrait")).layout.pageSize();
    EXPECT_EQ(custom.size(QPageSize::Millimeter), QSizeF(200, 300));
}

TEST_F(PrintSettingsTest, EmptyOrForeignTextGivesA4Portrait) {
    for (const QString& text : {QString(), QStringLiteral("garbage"), QStringLiteral("version=9\npaper=B4"),
                                Text("NoSuchPaper", "portrait")}) {
        const PageSetup s = FromText(text);
        EXPECT_EQ(s.layout.pageSize().id(), QPageSize::A4) << text.toStdString();
        EXPECT_EQ(s.layout.orientation(), QPageLayout::Portrait);
        EXPECT_EQ(s.layout.margins(QPageLayout::Millimeter), QMarginsF(0, 0, 0, 0));
    }
    // Margins wider than the paper are not applied.
    EXPECT_EQ(FromText(Text("A4", "portrait", "150;0;150;0")).layout.margins(QPageLayout::Millimeter),
              QMarginsF(0, 0, 0, 0));
}

TEST_F(PrintSettingsTest, NoSavedSetupLeavesThePlatformsDefaultPage) {
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::Letter));
    for (const QString& text : {QString(), QStringLiteral("garbage")}) {
        ApplyToPrinter(printer, text);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    }
    ApplyToPrinter(printer, Text("B4", "landscape"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB4);
}

TEST_F(PrintSettingsTest, LoadMissingOrEmptyFile) {
    QString settings = QStringLiteral("kept");
    EXPECT_FALSE(Load(basic(), settings)) << "no settings folder yet";
    EXPECT_EQ(settings, "kept");

    QDir(basic()).mkdir(QStringLiteral("設定"));
    QFile f(SettingsFilePath(basic()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(Load(basic(), settings));
    EXPECT_EQ(settings, "");
    EXPECT_EQ(FromText(settings).layout.pageSize().id(), QPageSize::A4);
}

TEST_F(PrintSettingsTest, SaveWritesTheTextByteForByte) {
    const QString text = Text("B4", "landscape") + QStringLiteral("\nprinter=事務所のプリンター");
    ASSERT_TRUE(Save(basic(), text));
    EXPECT_TRUE(QFile::exists(basic() + QStringLiteral("設定/元帳プリンター設定")));
    QFile f(SettingsFilePath(basic()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text.toUtf8());
    QString loaded;
    EXPECT_TRUE(Load(basic(), loaded));
    EXPECT_EQ(loaded, text);
}
