#include "app/Application.h"

#include <exception>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "app/ApplicationTitle.h"
#include "patch/PatchError.h"

TApplication::TApplication(QApplication& qt) : title_(ApplicationTitle(qt.applicationFilePath()))
{
    qt.setApplicationName(title_);
    qt.setWindowIcon(QIcon(QStringLiteral(":/resources/icon48.png")));
    connect(&qt, &QGuiApplication::lastWindowClosed, this, [this] { terminated_ = true; });
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::ShowBox(int icon, const QString& text)
{
    if (terminated_)
        return;
    // Parentless, so application-modal and centred on the screen.
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), title_, text);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void TApplication::ShowMessage(const QString& text) { ShowBox(QMessageBox::NoIcon, text); }

void TApplication::ShowException(const std::string& message)
{
    ShowBox(QMessageBox::Critical, QString::fromStdString(ErrorDisplayText(message)));
}

void TApplication::Handle(const std::function<void()>& handler) noexcept
{
    try {
        try {
            handler();
        } catch (const EPatchInterrupted& interrupted) {
            // The program was asked to stop; the run has removed its incomplete output.
            QCoreApplication::exit(128 + interrupted.Signal());
        } catch (const std::exception& error) {
            ShowException(error.what());
        } catch (...) {
            ShowException("An unexpected error occurred");
        }
    } catch (...) {
        // Showing the box failed too (out of memory): nothing is left to tell the user with.
    }
}

TPatchServices TApplication::PatchServices()
{
    return {.ProcessMessages = [this] { ProcessMessages(); },
            .ShowMessage =
                [this](const std::string& text) { ShowMessage(QString::fromStdString(text)); }};
}
