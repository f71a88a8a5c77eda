// pipe-holder.exe NAME: the reading end of a pipe that reads nothing, for a test under Wine to
// give a program an output whose writes wait. Makes the named pipe \\.\pipe\NAME with room for a
// few bytes, in two instances, since a program may open the name once to look at it before it
// opens it for writing, and creates the file "listening" in the current folder. Once what a
// program wrote lies unread in an instance, no more coming (its write waits), creates the file
// "full". Ends when that program lets the pipe go, or after a minute.

#include <windows.h>

#include <string>

namespace {

bool Mark(const char* name)
{
    const HANDLE file =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string name = std::string("\\\\.\\pipe\\") + argv[1];
    HANDLE pipes[2];
    for (HANDLE& pipe : pipes) {
        pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 2,
                                4096, 4096, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            return 1;
    }
    if (!Mark("listening"))
        return 1;
    DWORD before[2] = {};
    const HANDLE* full = nullptr;
    for (int tries = 0; tries < 600; ++tries) {
        Sleep(100);
        for (int i = 0; i < 2; ++i) {
            DWORD unread = 0;
            // Fails while no program has opened the instance, and once the program let it go.
            if (!PeekNamedPipe(pipes[i], nullptr, 0, nullptr, &unread, nullptr)) {
                if (full == &pipes[i])
                    return 0;
                continue;
            }
            if (full == nullptr && unread > 0 && unread == before[i] && Mark("full"))
                full = &pipes[i];
            before[i] = unread;
        }
    }
    return 1;
}
