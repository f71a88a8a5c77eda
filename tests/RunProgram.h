#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct TProgramResult {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// How a program is started. By default its standard input is a pipe from this process and its
// standard output and error are captured; every signal has its default action.
struct TStartOptions {
    // Standard input (0) or output (1) opened on `path` with `flags` instead, or closed when
    // `path` is empty.
    struct TRedirection {
        int fd;
        std::string path;
        int flags = 0;
    };
    std::vector<TRedirection> redirections;
    int ignoredSignal = 0;       // started with this signal ignored, as a shell's background job
    long long fileSizeLimit = 0; // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored; 0 for none
};

// A program left running, whose standard input is a pipe that this object holds open.
class TRunningProgram {
public:
    TRunningProgram(const std::vector<std::string>& argv, const TStartOptions& options = {});
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    void Write(std::string_view data);
    void CloseInput();
    // Waits until the program has installed its own handler for `signal`.
    void WaitUntilCatching(int signal) const;
    void Signal(int signal) const;
    TProgramResult Wait();

private:
    std::string folder_;
    pid_t pid_ = -1;
    int input_ = -1;
};

// Runs a program with the given arguments and standard input, and waits for it.
TProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = "",
                          const TStartOptions& options = {});
