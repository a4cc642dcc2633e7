// Test main for painting and printing without widgets: a QGuiApplication (fonts,
// QPainter, QPrinter's PDF output) on Qt's offscreen platform unless a display
// is asked for. A widget made by the code under test aborts the run.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
