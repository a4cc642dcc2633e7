// Test main for widget tests: Qt's offscreen platform (a 1920 x 1080 screen)
// unless a display is asked for.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" MOTOTYOU_TEST_SCREEN);
    // Settings a test saves (page options, the company, the data folder) stay
    // in this run: never read from the user's, never left for the next test.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
