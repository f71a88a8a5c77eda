// The Win32 window's side of a run, measured against velmoria-cli.exe in the same run, both
// under Wine (or both on Windows):
// - a whole run through Button3 on a large PDF-like file, in process, against velmoria-cli.exe
//   started on the same file;
// - the longest gap between two handlings of window messages during the copy of one more run,
//   seen by a thread that posts a message to the window's thread every millisecond, and the
//   time from its last block to the completion notice;
// - start-up: from starting Velmoria.exe to its message loop idle with the window painted
//   (WaitForInputIdle), warm.
//
// Usage: velmoria_window_bench PATH\TO\velmoria-cli.exe PATH\TO\Velmoria.exe [BYTES]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "app/win32/Application.h"
#include "bench/PdfLikeInput.h"
#include "bench/Timing.h"
#include "files/WideText.h"
#include "window/win32/Unit1.h"

namespace {

// Starts a program and returns its process; `idle` waits until its message loop is idle.
PROCESS_INFORMATION Start(std::wstring command)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls\n", command.c_str());
        std::exit(1);
    }
    return process;
}

DWORD Finish(PROCESS_INFORMATION& process)
{
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

double RunCli(const std::wstring& cli, const std::string& input, const std::string& output)
{
    const auto start = Clock::now();
    PROCESS_INFORMATION process =
        Start(L"\"" + cli + L"\" -q \"" + WideText(input) + L"\" \"" + WideText(output) + L"\"");
    if (Finish(process) != 0) {
        std::fprintf(stderr, "velmoria-cli failed\n");
        std::exit(1);
    }
    return Seconds(Clock::now() - start);
}

BOOL CALLBACK CloseWindowsOf(HWND window, LPARAM processId)
{
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId))
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

double StartUp(const std::wstring& program)
{
    const auto start = Clock::now();
    PROCESS_INFORMATION process = Start(L"\"" + program + L"\"");
    ::WaitForInputIdle(process.hProcess, 60000);
    const double seconds = Seconds(Clock::now() - start);
    ::EnumWindows(CloseWindowsOf, static_cast<LPARAM>(process.dwProcessId));
    Finish(process);
    return seconds;
}

// Records when each of the messages that a thread posts every millisecond is handled, until
// the completion notice comes up.
struct TProbe {
    Clock::time_point last;
    double longestGap = 0; // during the copy
    double endGap = 0;     // from the last block to the notice: closing the files, making the box
    bool noticeShown = false;

    static inline TProbe* active = nullptr;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        TProbe* probe = active;
        if (message == WM_APP && probe != nullptr && !probe->noticeShown) {
            const auto now = Clock::now();
            probe->longestGap = std::max(probe->longestGap, Seconds(now - probe->last));
            probe->last = now;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
};

// Confirms each message box at once, as a user would.
LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam)
{
    wchar_t name[16] = {};
    if (code == HCBT_ACTIVATE && ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16) &&
        std::wstring(name) == L"#32770") {
        if (TProbe* probe = TProbe::active; probe != nullptr && !probe->noticeShown) {
            probe->endGap = Seconds(Clock::now() - probe->last);
            probe->noticeShown = true;
        }
        ::PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s velmoria-cli.exe Velmoria.exe [BYTES]\n", argv[0]);
        return 2;
    }
    const std::wstring cli = WideText(argv[1]), program = WideText(argv[2]);
    const long long size = argc > 3 ? std::atoll(argv[3]) : 1LL << 30;

    StartUp(program); // warms the caches
    std::vector<double> startUps;
    for (int round = 0; round < 5; ++round)
        startUps.push_back(StartUp(program));

    TApplication application(::GetModuleHandleW(nullptr));
    TForm1 form(application);
    form.Show();
    const auto dir = std::filesystem::temp_directory_path();
    const std::string input = (dir / "velmoria-window-bench-in.pdf").string();
    const std::string output = (dir / "velmoria-window-bench-out.pdf").string();
    WritePdfLikeFile(input, size);
    ::SetWindowTextW(form.Edit1, WideText(input).c_str());
    ::SetWindowTextW(form.Edit2, WideText(output).c_str());
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, OnCbt, nullptr, ::GetCurrentThreadId());

    std::vector<double> window, command;
    auto clickRun = [&] {
        const auto start = Clock::now();
        ::SendMessageW(form.Button3, BM_CLICK, 0, 0);
        return Seconds(Clock::now() - start);
    };
    for (int round = 0; round < 3; ++round) {
        command.push_back(RunCli(cli, input, output));
        window.push_back(clickRun());
    }

    // One more run with the probe, which costs the run a little of its own.
    WNDCLASSW type{};
    type.lpfnWndProc = TProbe::Proc;
    type.hInstance = ::GetModuleHandleW(nullptr);
    type.lpszClassName = L"TProbe";
    ::RegisterClassW(&type);
    HWND probeWindow = ::CreateWindowExW(0, L"TProbe", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, type.hInstance, nullptr);
    TProbe probe;
    TProbe::active = &probe;
    std::atomic<bool> probing{true};
    std::thread poster([&] {
        while (probing) {
            ::PostMessageW(probeWindow, WM_APP, 0, 0);
            ::Sleep(1);
        }
    });
    probe.last = Clock::now(); // opening the files counts too
    clickRun();
    probing = false;
    poster.join();
    TProbe::active = nullptr;
    ::UnhookWindowsHookEx(hook);
    std::filesystem::remove(input);
    std::filesystem::remove(output);

    const double mib = static_cast<double>(size) / (1 << 20);
    std::printf("input: %.0f MiB, 3 alternating rounds, medians\n", mib);
    std::printf("velmoria-cli.exe      %8.3f s  %8.0f MiB/s\n", Median(command),
                mib / Median(command));
    std::printf("window (Button3)      %8.3f s  %8.0f MiB/s  ratio to cli %.2f\n", Median(window),
                mib / Median(window), Median(window) / Median(command));
    std::printf("longest message gap   %8.1f ms during the copy of a window run\n",
                probe.longestGap * 1000);
    std::printf("last block to notice  %8.1f ms (closing both files, making the box)\n",
                probe.endGap * 1000);
    std::printf("start-up to idle      %8.1f ms (Velmoria.exe, warm, median of 5)\n",
                Median(startUps) * 1000);
    return 0;
}
