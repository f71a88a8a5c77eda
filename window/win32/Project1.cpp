// Velmoria's window program on Windows: start-up and the message loop. The command line is not
// read.

#include <exception>

#include <windows.h>

#include "app/win32/Application.h"
#include "window/win32/Unit1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    TApplication Application(instance);
    try {
        TForm1 Form1(Application);
        Form1.Show(show);
        return Application.Run();
    } catch (const std::exception& error) {
        Application.ShowException(error.what());
        return 1;
    }
}
