#include "app/qt/ApplicationTitle.h"

#include "form/ApplicationTitle.h"

QString ApplicationTitle(const QString& executablePath)
{
    return QString::fromStdString(
        ApplicationTitle(executablePath.toStdString(), [](std::string_view text) {
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                .toLower()
                .toStdString();
        }));
}
