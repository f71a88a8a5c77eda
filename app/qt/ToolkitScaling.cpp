#include "app/qt/ToolkitScaling.h"

#include <QByteArray>
#include <QtGlobal>

void TurnOffToolkitScaling()
{
    // The variables with which a user chooses Qt's own scaling.
    for (const char* chosen :
         {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"}) {
        if (qEnvironmentVariableIsSet(chosen))
            return;
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
}
