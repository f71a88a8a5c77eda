// When the system gives no thread (a process limit, no memory for its stack), the work that would
// have gone to one is done on the calling thread, and the caller's signal mask is as it was: the
// mask that a new thread is started with is put back however the start ends. In a program of its
// own: the default thread attributes are the process's.

#include <csignal>
#include <string>
#include <thread>

#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "patch/BlockWorker.h"
#include "patch/InsertionCount.h"
#include "tests/TempDir.h"

namespace {

// Threads started with the default attributes ask for a stack far beyond any memory.
class TNoThreads {
public:
    TNoThreads()
    {
        pthread_getattr_default_np(&before_);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~TNoThreads()
    {
        pthread_setattr_default_np(&before_);
        pthread_attr_destroy(&before_);
    }

private:
    pthread_attr_t before_;
};

bool ThreadStarts()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool Blocked(int signal)
{
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

class ThreadFailureTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (ThreadStarts())
            GTEST_SKIP() << "threads start whatever the default attributes (a sanitizer's own)";
        ASSERT_FALSE(Blocked(SIGINT));
    }

    TNoThreads noThreads;
};

TEST_F(ThreadFailureTest, BlocksAreTakenOnTheCallingThread)
{
    int taken = 0;
    {
        TBlockWorker worker(16, 4, true, [&](TPatchBlock&) { ++taken; }, {});
        EXPECT_FALSE(worker.Threaded());
        EXPECT_FALSE(Blocked(SIGINT));
        for (int i = 0; i < 10; ++i) {
            worker.Next();
            worker.Submit();
        }
        worker.Finish();
    }
    EXPECT_EQ(taken, 10);
    EXPECT_FALSE(Blocked(SIGINT));
}

TEST_F(ThreadFailureTest, ALargeFileIsCountedHalfAfterHalf)
{
    TTempDir dir;
    const std::string path = dir.Path("in.pdf");
    std::string content(8 << 20, 'x');
    content.replace(100, 20, "/ViewerPreferences<<");
    content.replace(content.size() - 100, 20, "/ViewerPreferences<<");
    WriteFile(path, content);
    TFileResult<TExclusiveFile> file = TExclusiveFile::OpenForReading(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(CountInsertions(*file, {}), 2);
    EXPECT_FALSE(Blocked(SIGINT));
}

TEST_F(ThreadFailureTest, ALargeOutputIsEmptiedOnTheCallingThread)
{
    TTempDir dir;
    const std::string path = dir.Path("out.pdf");
    WriteFile(path, std::string(32 << 20, 'x'));
    int rounds = 0;
    TFileResult<TExclusiveFile> file = TExclusiveFile::CreateForWriting(path, [&] { ++rounds; });
    ASSERT_TRUE(file) << file.Failure().reason;
    EXPECT_EQ(file->Size(), 0);
    EXPECT_FALSE(Blocked(SIGINT));
    EXPECT_FALSE(Blocked(SIGTERM));
}

} // namespace
