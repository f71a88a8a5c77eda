#include "app/qt/Application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "app/qt/ApplicationTitle.h"
#include "patch/PatchError.h"
#include "window/HandlerBoundary.h"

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
    RunAtBoundary(handler, [this](const std::string& message) { ShowException(message); });
}

TPatchServices TApplication::PatchServices()
{
    return {.ProcessMessages = [this] { ProcessMessages(); },
            .ShowMessage =
                [this](const std::string& text) { ShowMessage(QString::fromStdString(text)); }};
}
