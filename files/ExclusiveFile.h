#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A file held exclusively while it is open: no other open of it succeeds, whether by another
// program or by this one, and no open here ever waits for a file to become free. Paths are taken
// exactly as given (UTF-8 text), with no trimming, completion or extension rule.
//
// On POSIX the hold is an flock(2) lock, which other programs see when they lock too. On Windows
// it is a share mode of 0, which every program sees.
class TExclusiveFile {
public:
    // Opens an existing regular file for reading. Empty when the path names no regular file or
    // the file cannot be opened or held.
    static std::optional<TExclusiveFile> OpenForReading(const std::string& path);

    // Opens or creates a file for reading and writing. A regular file is emptied, but only once
    // it is held, so that a file held elsewhere (the input of the same run, say) keeps its bytes.
    // A device such as /dev/null is written as it is. Empty when it cannot be opened or held.
    // Emptying a large file takes time; `whileEmptying`, if given, runs now and then meanwhile.
    static std::optional<TExclusiveFile>
    CreateForWriting(const std::string& path, const std::function<void()>& whileEmptying = {});

    // The process's standard input and output, for tools in a pipeline. Streams cannot be held
    // exclusively, emptied or removed; they are read to their end. Empty when the stream is
    // closed.
    static std::optional<TExclusiveFile> StandardInput();
    static std::optional<TExclusiveFile> StandardOutput();

    TExclusiveFile(TExclusiveFile&& other) noexcept;
    TExclusiveFile& operator=(TExclusiveFile&& other) noexcept;
    TExclusiveFile(const TExclusiveFile&) = delete;
    TExclusiveFile& operator=(const TExclusiveFile&) = delete;
    ~TExclusiveFile();

    // True for the standard streams: their size is not known in advance.
    bool IsStream() const { return stream_; }

    // The size in bytes, or empty when the system cannot tell.
    std::optional<std::int64_t> Size() const;

    // Reads up to `length` bytes: the count read, 0 at the end of the file, empty on an error.
    std::optional<std::size_t> Read(void* buffer, std::size_t length);

    // Writes all `length` bytes; false on an error (a full disk, say).
    bool Write(const void* data, std::size_t length);

    // Writes the pieces one after the other, in as few system calls as the system allows.
    struct TPiece {
        const void* data;
        std::size_t length;
    };
    bool Write(const TPiece* pieces, std::size_t count);

    // For an output that could not be completed: a regular file is emptied and removed, so that
    // nothing is left behind that looks complete. A device or a stream is left as it is. The
    // file stays open.
    void Discard(const std::string& path);

    // Releases the file; false when the system reports an error. Closing twice is harmless.
    bool Close();

private:
    void Written(std::int64_t length);

    explicit TExclusiveFile(std::intptr_t handle, bool stream = false)
        : handle_(handle), stream_(stream)
    {
    }

    static constexpr std::intptr_t NoHandle = -1;
    std::intptr_t handle_; // a file descriptor, or a Windows HANDLE
    bool stream_ = false;

    // An output that was emptied has its write-back started as it grows (on Linux).
    struct TWriteBack {
        bool emptied = false;
        std::int64_t written = 0;
        std::int64_t started = 0; // written back, or on its way
    } writeBack_;
};
