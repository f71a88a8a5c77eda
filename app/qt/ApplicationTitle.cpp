#include "app/qt/ApplicationTitle.h"

QString ApplicationTitle(const QString& executablePath)
{
    QString name = executablePath;
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.left(name.indexOf(QLatin1Char('.'))); // the whole name when there is no "."
    return name.left(1) + name.mid(1).toLower();
}
