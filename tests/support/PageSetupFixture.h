#pragma once
// The page setup's tests: a data folder of their own, the program's setup
// text cleared around each test, and the saved file read back.

#include "Grobal.h"
#include "PrintSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A saved setup in the text form, printer left empty.
inline QString PageSetupText(const char* paper, const char* orientation,
                             const char* margins = "0.00;0.00;0.00;0.00") {
    return QStringLiteral("version=1\nprinter=\npaper=%1\norientation=%2\nmargins=%3")
        .arg(QString::fromUtf8(paper), QString::fromUtf8(orientation), QString::fromUtf8(margins));
}

class PageSetupFixture : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString basic() const { return dir.path() + QLatin1Char('/'); }
    void SetUp() override { Grobal::gPrintSettings.clear(); }
    void TearDown() override { Grobal::gPrintSettings.clear(); }

    // The saved setup file's text, "<missing>" when there is none.
    QString fileContent() const {
        QFile f(PrintSettings::SettingsFilePath(basic()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
};
