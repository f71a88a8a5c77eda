/*
 * Starts a program with its standard input on a pipe and its output and errors going to files in a
 * temporary folder, then hands back its exit status and both texts. The constructor does the
 * start, Write feeds the pipe, and Wait closes it, collects the program and reads the files. Since
 * the output goes to files, nobody has to read it while the program runs. Signal actions and the
 * size limit are changed for this whole process for a short time, so other threads would feel them
 * too.
 */
#include "tests/RunProgram.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/TempDir.h"

extern char** environ;

namespace {

std::string MakeFolder()
{
    // An array and not a pointer to the literal, since mkdtemp writes the name it chose over the
    // X's.
    char name[] = "/tmp/velmoria-program-XXXXXX";
    if (::mkdtemp(name) == nullptr)
        throw std::runtime_error("mkdtemp");
    return name;
}

// Sets a signal's action or a resource limit for as long as it lives; a spawned program
// inherits both.
class TInherited {
public:
    explicit TInherited(const TStartOptions& options)
    {
        if (options.ignoredSignal != 0)
            ignored_ = {options.ignoredSignal, std::signal(options.ignoredSignal, SIG_IGN)};
        if (options.fileSizeLimit > 0) {
            // With the default action, a write beyond the limit would kill the program; ignored,
            // the signal lets the write fail with "File too large".
            xfsz_ = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &limit_);
            // Only the soft limit is lowered. The hard limit stays as it was, so the destructor
            // may raise the soft one again without privileges.
            rlimit lower = limit_;
            lower.rlim_cur = static_cast<rlim_t>(options.fileSizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &lower);
            limited_ = true;
        }
    }
    ~TInherited()
    {
        if (ignored_.first != 0)
            std::signal(ignored_.first, ignored_.second);
        // The limit goes back before the signal's action does, so SIGXFSZ is never deadly here
        // while the low limit holds.
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &limit_);
            std::signal(SIGXFSZ, xfsz_);
        }
    }

private:
    std::pair<int, void (*)(int)> ignored_{0, nullptr};
    bool limited_ = false;
    rlimit limit_{};
    void (*xfsz_)(int) = nullptr;
};

} // namespace

TRunningProgram::TRunningProgram(const std::vector<std::string>& argv, const TStartOptions& options)
    : folder_(MakeFolder())
{
    // Both ends close on exec. If the program kept a copy of the writing end, it would never see
    // the end of its input; the copy made on descriptor 0 stays open.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    input_ = pipe[1];
    const std::string out = folder_ + "/stdout", err = folder_ + "/stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added, so a redirection replaces the pipe or capture
    // file set up above.
    for (const auto& r : options.redirections) {
        if (r.path.empty())
            posix_spawn_file_actions_addclose(&actions, r.fd);
        else
            posix_spawn_file_actions_addopen(&actions, r.fd, r.path.c_str(), r.flags, 0600);
    }
    // Whatever this process ignores, the program starts with the default action.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ})
        sigaddset(&defaults, signal);
    // Ignored signals stay ignored across exec, but one in this set would be put back to its
    // default and undo what TInherited does.
    if (options.ignoredSignal != 0)
        sigdelset(&defaults, options.ignoredSignal);
    if (options.fileSizeLimit > 0)
        sigdelset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int spawned = 0;
    {
        // Has to live until posix_spawn returns and no longer, so that this process gets its own
        // actions and limit back at once.
        TInherited inherited(options);
        spawned = ::posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe[0]);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv[0]);
}

TRunningProgram::~TRunningProgram()
{
    CloseInput();
    // Wait sets pid_ to -1, so a program already waited for is not waited for again.
    if (pid_ > 0)
        Wait();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void TRunningProgram::Write(std::string_view data)
{
    // A program that has ended reads no more; what it did with its input shows in its result.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    while (!data.empty()) {
        // May take only part of the data, so the loop goes on with the rest. With SIGPIPE ignored,
        // a program that has gone shows as -1 here.
        const ssize_t put = ::write(input_, data.data(), data.size());
        if (put <= 0)
            break;
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    std::signal(SIGPIPE, previous);
}

void TRunningProgram::CloseInput()
{
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
}

void TRunningProgram::WaitUntilCatching(int signal) const
{
    // The kernel lists the signals a process catches as a mask in the SigCgt line.
    const std::string status = "/proc/" + std::to_string(pid_) + "/status";
    for (;;) {
        std::ifstream file(status);
        std::string line;
        while (std::getline(file, line)) {
            // A program that has ended but was not waited for stays in /proc in state Z. Without
            // this check the loop would never end.
            if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos)
                throw std::runtime_error("the program ended before it caught the signal");
            // Signal n is bit n - 1 of the hexadecimal mask: SIGTERM, 15, is bit 14, or 4000.
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void TRunningProgram::Signal(int signal) const { ::kill(pid_, signal); }

TProgramResult TRunningProgram::Wait()
{
    // A program that reads to the end of its input would otherwise never finish, and the wait
    // below would hang.
    CloseInput();
    int status = 0;
    ::waitpid(std::exchange(pid_, -1), &status, 0);
    TProgramResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after the wait, when the program can add nothing more.
    result.out = ReadFile(folder_ + "/stdout");
    result.err = ReadFile(folder_ + "/stderr");
    return result;
}

TProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                          const TStartOptions& options)
{
    TRunningProgram program(argv, options);
    program.Write(input);
    return program.Wait();
}
