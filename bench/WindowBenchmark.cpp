// The window's side of a run, measured against velmoria-cli in the same process and run:
// - start-up: from before QApplication to a window shown and its first events handled;
// - a whole run through Button3 on a large PDF-like file, against velmoria-cli on the same file;
// - the gaps between two handlings of window events during that run (emptying the previous
//   output and closing the new one included), seen by a 1 ms timer that records its own
//   lateness: the longest, the 99th percentile and how many exceeded 20 ms;
// - how often events were handled: wake-ups of the event loop during a run.
//
// Usage: velmoria_window_bench PATH/TO/velmoria-cli [BYTES]   (default 1 GiB; offscreen platform)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <spawn.h>
#include <sys/wait.h>

#include "app/qt/Application.h"
#include "bench/PdfLikeInput.h"
#include "bench/Timing.h"
#include "window/qt/Unit1.h"

extern char** environ;

namespace {

constexpr int Rounds = 5;

double RunCli(const std::string& cli, const std::string& input, const std::string& output)
{
    const auto start = Clock::now();
    std::vector<char*> args = {const_cast<char*>(cli.c_str()), const_cast<char*>("-q"),
                               const_cast<char*>(input.c_str()), const_cast<char*>(output.c_str()),
                               nullptr};
    pid_t pid = -1;
    int status = 0;
    if (::posix_spawn(&pid, cli.c_str(), nullptr, nullptr, args.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || status != 0) {
        std::fprintf(stderr, "velmoria-cli failed\n");
        std::exit(1);
    }
    return Seconds(Clock::now() - start);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH/TO/velmoria-cli [BYTES]\n", argv[0]);
        return 2;
    }
    const std::string cli = argv[1];
    const long long size = argc > 2 ? std::atoll(argv[2]) : 1LL << 30;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const auto startUp = Clock::now();
    QApplication qt(argc, argv);
    TApplication application(qt);
    TForm1 form(application);
    form.show();
    QApplication::processEvents();
    const double startUpSeconds = Seconds(Clock::now() - startUp);

    const auto dir = std::filesystem::temp_directory_path();
    const std::string input = (dir / "velmoria-window-bench-in.pdf").string();
    const std::string output = (dir / "velmoria-window-bench-out.pdf").string();
    WritePdfLikeFile(input, size);
    form.Edit1->setText(QString::fromStdString(input));
    form.Edit2->setText(QString::fromStdString(output));

    // Dismisses the completion notice as a user would, at once.
    QTimer dismisser;
    QObject::connect(&dismisser, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    dismisser.start(1);

    // Lateness: the times between two timeouts of a 1 ms timer while the run goes on.
    Clock::time_point last;
    std::vector<double> gaps;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        if (last != Clock::time_point())
            gaps.push_back(Seconds(now - last));
        last = now;
    });
    long long wakeUps = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                     [&] { ++wakeUps; });

    std::vector<double> window, command;
    long long clickWakeUps = 0;
    for (int round = 0; round < Rounds; ++round) {
        command.push_back(RunCli(cli, input, output));
        last = {};
        probe.start(1);
        while (last == Clock::time_point()) // the probe ticks before the click
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto start = Clock::now();
        const long long wakeUpsBefore = wakeUps;
        form.Button3->click();
        window.push_back(Seconds(Clock::now() - start));
        clickWakeUps += wakeUps - wakeUpsBefore;
        probe.stop();
    }
    std::filesystem::remove(input);
    std::filesystem::remove(output);

    const double mib = static_cast<double>(size) / (1 << 20);
    std::sort(gaps.begin(), gaps.end());
    const auto late = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 0.020; });
    std::printf("input: %.0f MiB, %d alternating rounds, medians; each run overwrites\n", mib,
                Rounds);
    std::printf("velmoria-cli          %8.3f s  %8.0f MiB/s\n", Median(command),
                mib / Median(command));
    std::printf("window (Button3)      %8.3f s  %8.0f MiB/s  ratio to cli %.2f\n", Median(window),
                mib / Median(window), Median(window) / Median(command));
    std::printf("event gaps            %8.1f ms longest, %.1f ms 99th percentile, %ld of %zu over "
                "20 ms\n",
                gaps.back() * 1000, gaps[gaps.size() * 99 / 100] * 1000, static_cast<long>(late),
                gaps.size());
    std::printf("events handled        %lld times a run: once per %.0f KiB of input on average\n",
                clickWakeUps / Rounds,
                static_cast<double>(size) / 1024 / (static_cast<double>(clickWakeUps) / Rounds));
    std::printf("start-up to shown     %8.1f ms (offscreen, in process)\n", startUpSeconds * 1000);
    return 0;
}
