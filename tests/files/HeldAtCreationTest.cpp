// An output name that is free, taken by another holder the moment this program makes the file:
// the failure to hold it leaves the file to that holder. It opened the name and took the hold
// first, so the file is its own now: another copy of this program, writing the same output, would
// otherwise see its finished output removed from under it (JobsTest's race). The other holder is
// made with fanotify, which lets it lock the new file before the open that made it returns (it
// needs CAP_SYS_ADMIN; without it the test is skipped).

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "tests/TempDir.h"

namespace {

// Holds (flock) every file opened in `folder`, from before each open returns until it is destroyed.
class TTakerOfNewFiles {
public:
    explicit TTakerOfNewFiles(const std::string& folder)
    {
        fan_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (fan_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0 ||
            ::fanotify_mark(fan_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                            folder.c_str()) != 0)
            return;
        ready_ = true;
        thread_ = std::thread([this] { Serve(); });
    }
    ~TTakerOfNewFiles()
    {
        if (thread_.joinable()) {
            ::close(stop_[1]);
            thread_.join();
        }
        for (int fd : held_)
            ::close(fd);
        if (fan_ >= 0)
            ::close(fan_);
    }
    TTakerOfNewFiles(const TTakerOfNewFiles&) = delete;
    TTakerOfNewFiles& operator=(const TTakerOfNewFiles&) = delete;

    bool Ready() const { return ready_; }

private:
    void Serve()
    {
        pollfd both[2] = {{fan_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (::poll(both, 2, -1) > 0 && both[1].revents == 0) {
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t got = ::read(fan_, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = got; FAN_EVENT_OK(event, left);
                 event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0)
                    continue;
                ::flock(event->fd, LOCK_EX | LOCK_NB);
                held_.push_back(event->fd);
                const fanotify_response allow{event->fd, FAN_ALLOW};
                (void)!::write(fan_, &allow, sizeof allow);
            }
        }
    }

    int fan_ = -1;
    int stop_[2] = {-1, -1};
    bool ready_ = false;
    std::vector<int> held_;
    std::thread thread_;
};

TEST(HeldAtCreation, ANewOutputTakenAsItIsMadeIsLeftToItsHolder)
{
    TTempDir dir;
    std::filesystem::create_directory(PathOf(dir.Path("out")));
    const struct {
        const char* name;
        TFileResult<TExclusiveFile> (*create)(const std::string&);
    } ways[] = {
        {"CreateForWriting",
         [](const std::string& path) { return TExclusiveFile::CreateForWriting(path); }},
        {"CreateNew", [](const std::string& path) { return TExclusiveFile::CreateNew(path); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string output = dir.Path(std::string("out/") + way.name + ".pdf");
        TTakerOfNewFiles taker(dir.Path("out"));
        if (!taker.Ready())
            GTEST_SKIP() << "fanotify is not available here: " << std::strerror(errno);
        const TFileResult<TExclusiveFile> created = way.create(output);
        ASSERT_FALSE(created);
        EXPECT_EQ(created.Failure().step, TFileStep::Create);
        EXPECT_EQ(created.Failure().reason, HeldElsewhere);
        EXPECT_EQ(created.Failure().output.fate, TOutputFate::Untouched);
        EXPECT_TRUE(std::filesystem::exists(PathOf(output))) << "removed from under its holder";
    }
}

} // namespace
