// main() for the tests that need a QApplication: on the offscreen platform unless told otherwise.

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "app/qt/ToolkitScaling.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TurnOffToolkitScaling(); // as the program does
    QApplication qt(argc, argv);
    // Qt's own texts in English whatever the desktop's language, unless a test asks otherwise.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
