// Velmoria's window program: start-up and the event loop.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <QApplication>
#include <QSocketNotifier>

#include "app/qt/Application.h"
#include "app/qt/ToolkitScaling.h"
#include "files/InterruptWait.h"
#include "files/Interruption.h"
#include "files/ProcessTuning.h"
#include "window/qt/Unit1.h"

namespace {

// Without a display Qt can only abort with a toolkit message; say plainly what to do instead.
bool DisplayAvailable()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    if (!DisplayAvailable()) {
        std::fputs("Velmoria: no display to show the window on; for files on the command line, "
                   "use velmoria-cli INPUT OUTPUT\n",
                   stderr);
        return 1;
    }
    TuneProcess(1); // before Qt starts threads of its own
    TurnOffToolkitScaling();
    QApplication qt(argc, argv);
    TApplication Application(qt);
    // SIGINT, SIGTERM and SIGHUP end the program; a run in progress notices them by itself and
    // removes its incomplete output, and this notices them while the program waits for events:
    // the handlers' pipe becomes readable, and stays so.
    InstallInterruptHandlers();
    QSocketNotifier interruptWatch(InterruptWaitDescriptor(), QSocketNotifier::Read);
    QObject::connect(&interruptWatch, &QSocketNotifier::activated, &qt, [&interruptWatch] {
        if (const int signal = InterruptSignal()) {
            interruptWatch.setEnabled(false); // the byte is never read: once is enough
            QCoreApplication::exit(128 + signal);
        }
    });
    try {
        TForm1 Form1(Application);
        Form1.show();
        return qt.exec();
    } catch (const std::exception& error) {
        Application.ShowException(error.what());
        return 1;
    }
}
