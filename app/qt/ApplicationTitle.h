#pragma once

#include <QString>

// The application's title (form/ApplicationTitle.h) with Qt's lower case.
QString ApplicationTitle(const QString& executablePath);
