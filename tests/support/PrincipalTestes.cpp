#include <QApplication>
#include <gtest/gtest.h>

// Entry point of every C++ test executable: a Qt application on the offscreen platform so
// that windows, timers and threads behave as in the program, without a screen.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
