#include "app/qt/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include "app/qt/ApplicationTitle.h"
#include "app/qt/MessageBox.h"

TApplication::TApplication(QApplication& qt) : title_(ApplicationTitle(qt.applicationFilePath()))
{
    qt.setApplicationName(title_);
    qt.setWindowIcon(QIcon(QStringLiteral(":/resources/icon48.png")));
    // Qt's own texts (the file dialogs, the boxes' context menu) in the user's language.
    if (qtTexts_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qt.installTranslator(&qtTexts_);
    connect(&qt, &QGuiApplication::lastWindowClosed, this, [this] { SetTerminated(); });
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::ShowBox(TBox box, const std::string& text)
{
    // Parentless, so application-modal.
    TMessageBox shown(box == TBox::Error ? QMessageBox::Critical : QMessageBox::NoIcon, title_,
                      QString::fromStdString(text));
    shown.exec();
}

void TApplication::Quit(int exitCode) { QCoreApplication::exit(exitCode); }
