#include "cli/FileBatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/BatchProgress.h"
#include "cli/ConsoleText.h"
#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "cli/OpenFiles.h"
#include "cli/Processors.h"
#include "cli/ProgressBar.h"
#include "cli/QuickStop.h"
#include "cli/QuotedName.h"
#include "files/Interruption.h"
#include "files/PathText.h"

namespace {

namespace fs = std::filesystem;

using TFileWork =
    std::function<bool(std::size_t file, const TFileRunner::TProgress&, TFileTelling&)>;

bool SameFile(const std::string& one, const std::string& other)
{
    std::error_code error;
    return fs::exists(PathOf(one), error) && fs::equivalent(PathOf(one), PathOf(other), error);
}

// Equal but for the letter case of ASCII letters: on a file system that ignores case, one file.
bool SameIgnoringCase(const std::string& one, const std::string& other)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return one.size() == other.size() &&
           std::equal(one.begin(), one.end(), other.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

// The outputs of a batch, so that none is written over by another file of the same batch: those
// written, and those being written. An output is one that an earlier file wrote when it is the
// same file (another link to it, or the same name in another letter case on a file system that
// ignores case). Files claim their outputs in the operands' order, so that the earlier of two
// wins as when files are done one by one; one that may be an output being written (the same name
// but for letter case, or the same file) waits until that one is done: only then can it be told
// apart.
class TOutputClaims {
public:
    // For the file at `index`, once every file before it has claimed its own: false when an
    // earlier file wrote `output`; else it is being written until Release.
    bool Claim(std::size_t index, const std::string& output)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return index == turn_ &&
                   std::none_of(busy_.begin(), busy_.end(), [&](const std::string& other) {
                       return SameIgnoringCase(other, output) || SameFile(other, output);
                   });
        });
        ++turn_;
        const bool free =
            std::none_of(written_.begin(), written_.end(),
                         [&](const std::string& earlier) { return SameFile(output, earlier); });
        if (free)
            busy_.push_back(output);
        lock.unlock();
        changed_.notify_all();
        return free;
    }

    void Release(const std::string& output, bool written)
    {
        {
            const std::lock_guard lock(mutex_);
            busy_.erase(std::find(busy_.begin(), busy_.end(), output));
            if (written)
                written_.push_back(output);
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t turn_ = 0; // the file whose claim comes next
    std::vector<std::string> busy_, written_;
};

// The inputs being read: a file is held while it is read, so one given twice (under one name or
// two) waits until the other reading is done, as when files are done one by one.
class TInputsInUse {
public:
    void Take(const std::string& input)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return std::none_of(busy_.begin(), busy_.end(), [&](const std::string& other) {
                return other == input || SameFile(other, input);
            });
        });
        busy_.push_back(input);
    }

    void Release(const std::string& input)
    {
        {
            const std::lock_guard lock(mutex_);
            busy_.erase(std::find(busy_.begin(), busy_.end(), input));
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> busy_;
};

// Another of the batch's files that `output` names, if any: writing it would destroy that file,
// before or after its own turn.
const std::string* OtherInputAt(const std::vector<std::string>& files, const std::string& file,
                                const std::string& output)
{
    std::error_code error;
    if (!fs::exists(PathOf(output), error))
        return nullptr;
    for (const std::string& other : files) {
        if (other != file && fs::equivalent(PathOf(other), PathOf(output), error))
            return &other;
    }
    return nullptr;
}

// One file after the other, each under a bar of its own.
bool OneByOne(const std::vector<std::string>& files, bool bar, const TFileWork& work)
{
    bool allDone = true;
    for (std::size_t file = 0; file < files.size(); ++file) {
        if (InterruptSignal() != 0)
            break;
        TFileTelling told;
        {
            const TStopHold held;
            TProgressBar progress(ShownInput(files[file]), bar);
            allDone = work(
                          file, [&](const TPatchProgress& done) { progress.Update(done); }, told) &&
                      allDone;
        }
        told.Tell();
    }
    return allDone;
}

// Up to `jobs` files at once. Files are taken in order, so those begun are always the first ones;
// each file's lines wait until those of every file before it are out. A file's lines that wait
// hold a stop at once back (TStopHold), so that none is lost.
bool SeveralAtOnce(const std::vector<std::string>& files, unsigned jobs, bool bar,
                   const TFileWork& work)
{
    TBatchProgress progress(files.size(), jobs, bar);
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> allDone = true;
    std::mutex telling;
    std::size_t toTell = 0; // the first file whose lines are not out
    struct TWaiting {
        TFileTelling told;
        std::unique_ptr<TStopHold> held; // taken before the run's own hold ends
    };
    std::vector<std::unique_ptr<TWaiting>> waiting(files.size());

    const auto worker = [&](unsigned slot) {
        for (;;) {
            if (InterruptSignal() != 0)
                return;
            const std::size_t file = next++;
            if (file >= files.size())
                return;
            const TStopHold held;
            auto done = std::make_unique<TWaiting>();
            const bool succeeded = work(
                file, [&](const TPatchProgress& part) { progress.Update(slot, part); }, done->told);
            if (!succeeded)
                allDone = false;
            done->held = std::make_unique<TStopHold>();
            progress.FileDone(slot);
            const std::lock_guard lock(telling);
            waiting[file] = std::move(done);
            if (toTell < files.size() && waiting[toTell]) {
                progress.Pause();
                for (; toTell < files.size() && waiting[toTell]; ++toTell) {
                    waiting[toTell]->told.Tell();
                    waiting[toTell].reset();
                }
                progress.Resume();
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned slot = 1; slot < jobs; ++slot)
        threads.emplace_back(worker, slot);
    worker(0);
    for (std::thread& thread : threads)
        thread.join();
    return allDone;
}

bool RunFiles(const TCliOptions& options, const TFileRunner& runner, const TFileWork& work)
{
    const unsigned jobs = std::min<std::size_t>(
        options.jobs == 0 ? UsableProcessors() : options.jobs, options.files.size());
    const bool bar = !runner.Quiet() && StderrIsTerminal();
    return jobs > 1 ? SeveralAtOnce(options.files, jobs, bar, work)
                    : OneByOne(options.files, bar, work);
}

} // namespace

int RunBatch(const TCliOptions& options, TFileRunner& runner)
{
    std::error_code error;
    if (!fs::is_directory(PathOf(options.outputFolder), error)) {
        PrintLine(Fill(Translate("no folder %s"), {QuotedName(options.outputFolder)}));
        return 1;
    }
    TOutputClaims outputs;
    TInputsInUse inputs;
    const auto patch = [&](std::size_t index, const TFileRunner::TProgress& progress,
                           TFileTelling& told) {
        const std::string& file = options.files[index];
        const std::string output = TextOf(PathOf(options.outputFolder) / PathOf(file).filename());
        const std::initializer_list<std::string> names = {QuotedName(file), QuotedName(output)};
        if (!outputs.Claim(index, output)) {
            told.Line(
                Fill(Translate("%s: skipped, since %s was written from an earlier file"), names));
            return false;
        }
        bool written = false;
        if (OtherInputAt(options.files, file, output) != nullptr)
            told.Line(Fill(Translate("%s: skipped, since %s is one of the files to patch"), names));
        else {
            inputs.Take(file); // after the claim, which goes in the operands' order
            written = runner.Patch(file, output, progress, told);
            inputs.Release(file);
        }
        outputs.Release(output, written);
        return written;
    };
    return RunFiles(options, runner, patch) ? 0 : 1;
}

int RunCount(const TCliOptions& options, TFileRunner& runner)
{
    TInputsInUse inputs;
    const auto count = [&](std::size_t index, const TFileRunner::TProgress& progress,
                           TFileTelling& told) {
        inputs.Take(options.files[index]);
        const bool counted = runner.Count(options.files[index], progress, told);
        inputs.Release(options.files[index]);
        return counted;
    };
    return RunFiles(options, runner, count) ? 0 : 1;
}
