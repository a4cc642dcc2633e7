// Test main for painting and printing without widgets: a QGuiApplication (fonts,
// QPainter, QPrinter's PDF output) on Qt's offscreen platform unless a display
// is asked for. A widget made by the code under test aborts the run.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings a test saves (page options, the company, the data folder) stay
    // in this run: never read from the user's, never left for the next test.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
