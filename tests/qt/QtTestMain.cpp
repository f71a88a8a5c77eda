// main() for the tests that need a QApplication: on the offscreen platform unless told otherwise.

#include <QApplication>

#include <gtest/gtest.h>

#include "app/qt/ToolkitScaling.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TurnOffToolkitScaling(); // as the program does
    QApplication qt(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
