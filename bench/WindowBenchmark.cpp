// The window's side of a run, measured against velmoria-cli in the same process and run:
// - start-up: from before QApplication to a window shown and its first events handled;
// - a whole run through Button3 on a large PDF-like file, against velmoria-cli on the same file;
// - the gaps between two handlings of window events during that run (emptying the previous
//   output and closing the new one included), seen by a 1 ms timer that records its own
//   lateness: the longest, the 99th percentile and how many exceeded 20 ms;
// - how often events were handled: wake-ups of the event loop during a run;
// - given an object-heavy PDF, the gaps during runs through Button3 on it with CheckBox1 ticked
//   (the standard mode: libqpdf's reading, the copy and the check on a thread of their own), and
//   with it off (the insertion) in the same rounds as a baseline.
//
// Usage: velmoria_window_bench PATH/TO/velmoria-cli [BYTES [OBJECT-HEAVY.pdf]]
//        (default 1 GiB; offscreen platform; bench/make-pdf.py OUT 0 49999 makes a PDF of
//        100,000 objects)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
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

// The load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen + "\n";
}

// Lateness: the times between two timeouts of a 1 ms timer while a run goes on.
class TGapProbe {
public:
    TGapProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            if (last_ != Clock::time_point())
                gaps_.push_back(Seconds(now - last_));
            last_ = now;
        });
    }

    // Runs `run` with the probe ticking, from its first tick on.
    template <typename TRun> void During(TRun run)
    {
        last_ = {};
        timer_.start(1);
        while (last_ == Clock::time_point()) // the probe ticks before the run
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        run();
        timer_.stop();
    }

    void Print(const char* label) const
    {
        std::vector<double> gaps = gaps_;
        std::sort(gaps.begin(), gaps.end());
        const auto late =
            std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 0.020; });
        std::printf("%-21s %8.1f ms longest, %.1f ms 99th percentile, %ld of %zu over 20 ms\n",
                    label, gaps.back() * 1000, gaps[gaps.size() * 99 / 100] * 1000,
                    static_cast<long>(late), gaps.size());
    }

private:
    QTimer timer_;
    Clock::time_point last_;
    std::vector<double> gaps_;
};

// Runs through Button3 on an object-heavy PDF, with CheckBox1 ticked and off in alternating
// rounds: the standard mode's gaps, libqpdf's reading included, against the insertion's.
void MeasureStandard(TForm1& form, const std::string& input, const std::string& output)
{
    form.Edit1->setText(QString::fromStdString(input));
    form.Edit2->setText(QString::fromStdString(output));
    TGapProbe standardGaps, insertionGaps;
    std::vector<double> standard, insertion;
    for (int round = 0; round < Rounds; ++round) {
        for (const bool ticked : {true, false}) {
            form.CheckBox1->setChecked(ticked);
            std::vector<double>& seconds = ticked ? standard : insertion;
            (ticked ? standardGaps : insertionGaps).During([&] {
                const auto start = Clock::now();
                form.Button3->click();
                seconds.push_back(Seconds(Clock::now() - start));
            });
            if (ticked && std::filesystem::file_size(output) <= std::filesystem::file_size(input)) {
                std::fprintf(stderr, "the standard run appended no revision\n");
                std::exit(1);
            }
        }
    }
    form.CheckBox1->setChecked(false);
    std::printf("\nobject-heavy input: %.1f MiB, %d alternating rounds, medians\n",
                static_cast<double>(std::filesystem::file_size(input)) / (1 << 20), Rounds);
    std::printf("window, box ticked    %8.3f s\n", Median(standard));
    std::printf("window, box off       %8.3f s\n", Median(insertion));
    standardGaps.Print("event gaps, ticked");
    insertionGaps.Print("event gaps, off");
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

    TGapProbe gaps;
    long long wakeUps = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                     [&] { ++wakeUps; });

    std::vector<double> window, command;
    long long clickWakeUps = 0;
    for (int round = 0; round < Rounds; ++round) {
        command.push_back(RunCli(cli, input, output));
        gaps.During([&] {
            const auto start = Clock::now();
            const long long wakeUpsBefore = wakeUps;
            form.Button3->click();
            window.push_back(Seconds(Clock::now() - start));
            clickWakeUps += wakeUps - wakeUpsBefore;
        });
    }
    std::filesystem::remove(input);

    const double mib = static_cast<double>(size) / (1 << 20);
    std::printf("input: %.0f MiB, %d alternating rounds, medians; each run overwrites\n", mib,
                Rounds);
    std::printf("velmoria-cli          %8.3f s  %8.0f MiB/s\n", Median(command),
                mib / Median(command));
    std::printf("window (Button3)      %8.3f s  %8.0f MiB/s  ratio to cli %.2f\n", Median(window),
                mib / Median(window), Median(window) / Median(command));
    gaps.Print("event gaps");
    std::printf("events handled        %lld times a run: once per %.0f KiB of input on average\n",
                clickWakeUps / Rounds,
                static_cast<double>(size) / 1024 / (static_cast<double>(clickWakeUps) / Rounds));
    std::printf("start-up to shown     %8.1f ms (offscreen, in process)\n", startUpSeconds * 1000);

    if (argc > 3)
        MeasureStandard(form, argv[3], output);
    std::filesystem::remove(output);
    std::printf("load average          %s", LoadAverage().c_str());
    return 0;
}
