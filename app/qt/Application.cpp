#include "app/qt/Application.h"

#include <exception>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include "app/qt/ApplicationTitle.h"
#include "app/qt/MessageBox.h"
#include "form/HandlerBoundary.h"
#include "run/PatchError.h"

TApplication::TApplication(QApplication& qt) : title_(ApplicationTitle(qt.applicationFilePath()))
{
    qt.setApplicationName(title_);
    qt.setWindowIcon(QIcon(QStringLiteral(":/resources/icon48.png")));
    // Qt's own texts (the file dialogs, the boxes' context menu) in the user's language.
    if (qtTexts_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qt.installTranslator(&qtTexts_);
    connect(&qt, &QGuiApplication::lastWindowClosed, this, [this] { terminated_ = true; });
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::ShowBox(int icon, const QString& text)
{
    if (terminated_)
        return;
    // Parentless, so application-modal.
    TMessageBox box(static_cast<QMessageBox::Icon>(icon), title_, text);
    box.exec();
}

void TApplication::ShowMessage(const QString& text) { ShowBox(QMessageBox::NoIcon, text); }

void TApplication::ShowException(const std::string& message)
{
    ShowBox(QMessageBox::Critical, QString::fromStdString(ErrorDisplayText(message)));
}

void TApplication::Handle(const std::function<void()>& handler) noexcept
{
    RunAtBoundary(
        handler, [this](const std::string& message) { ShowException(message); },
        [](int signal) { QCoreApplication::exit(128 + signal); });
}

TPatchServices TApplication::PatchServices()
{
    return {.ProcessMessages = [this] { ProcessMessages(); },
            .ShowMessage =
                [this](const std::string& text) { ShowMessage(QString::fromStdString(text)); }};
}
