#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "files/FileFailure.h"

// A file held exclusively while it is open: no other open of it succeeds, whether by another
// program or by this one, and no open here ever waits for a file to become free. Paths are taken
// exactly as given (UTF-8 text), with no trimming, completion or extension rule.
//
// On POSIX the hold is an flock(2) lock and, on a regular file, an open-file-description record
// lock (a read lock on an input, a write lock on an output): advisory, seen by programs that lock
// with flock, lockf or fcntl, but not by those that take no lock at all. On Windows it is a share
// mode of 0, which every program sees.
//
// Whatever fails returns the failure (TFileFailure), with the file's name and the reason taken at
// the point of failure. Open failures are TFileStep::Open or Create; failures of a file once open
// are Read for a file opened for reading and Write for one created for writing.
class TExclusiveFile {
public:
    // The names of the standard streams, which failures about them carry.
    static constexpr const char* StdinName = "standard input";
    static constexpr const char* StdoutName = "standard output";

    // Opens an existing regular file for reading. A failure when the path names no regular file
    // or the file cannot be opened or held.
    static TFileResult<TExclusiveFile> OpenForReading(const std::string& path);

    // Opens or creates a file for reading and writing. A regular file is emptied, but only once
    // it is held, so that a file held elsewhere (the input of the same run, say) keeps its bytes.
    // A device such as /dev/null is written as it is; a FIFO is opened for writing only, and
    // fails at once when nothing reads from it. A failure when it cannot be opened or held, or
    // when it is the same file as `input` (a standard stream, which holds nothing), which then
    // keeps its bytes. Emptying a large file takes time; `whileEmptying`, if given, runs every few
    // milliseconds meanwhile.
    static TFileResult<TExclusiveFile>
    CreateForWriting(const std::string& path, const std::function<void()>& whileEmptying = {},
                     const TExclusiveFile* input = nullptr);

    // Creates a new regular file for reading and writing, held as CreateForWriting holds it.
    // When the name is taken, whatever by (a file, a link, a device, a FIFO), nothing is opened
    // and the failure's reason is AlreadyExists, so that a caller can tell that case apart and
    // deal with the existing file its own way. Nothing is ever replaced or emptied.
    static TFileResult<TExclusiveFile> CreateNew(const std::string& path);

    // The process's standard input and output, for tools in a pipeline. Streams cannot be held
    // exclusively, emptied or removed; they are read to their end. A failure when the stream is
    // closed. The output is refused when it is the same file as `input`.
    static TFileResult<TExclusiveFile> Stdin();
    static TFileResult<TExclusiveFile> Stdout(const TExclusiveFile* input = nullptr);

    TExclusiveFile(TExclusiveFile&& other) noexcept;
    TExclusiveFile& operator=(TExclusiveFile&& other) noexcept;
    TExclusiveFile(const TExclusiveFile&) = delete;
    TExclusiveFile& operator=(const TExclusiveFile&) = delete;
    ~TExclusiveFile();

    // True for the standard streams: their size is not known in advance.
    bool IsStream() const { return stream_; }

    // The name it was opened by, or the stream's name.
    const std::string& Name() const { return name_; }

    // True for a regular file (a disk file on Windows): one whose writes never wait for a
    // reader or a device.
    bool IsRegularFile() const;

    // True when both are open on the same regular file (a disk file on Windows), whatever the
    // names or streams they were opened through.
    bool SameFileAs(const TExclusiveFile& other) const;

    // The size in bytes, or a failure when the system cannot tell.
    TFileResult<std::int64_t> Size() const;

    // Reads up to `length` bytes: the count read, 0 at the end of the file, or a failure. A read
    // that would wait (on a pipe, say) fails at once, without waiting, once the program has been
    // asked to stop (InterruptSignal), however close before the read the request came.
    TFileResult<std::size_t> Read(void* buffer, std::size_t length);

    // Reads up to `length` bytes at `offset`, leaving the position of Read alone: the count read,
    // 0 at or past the end, or a failure. For files only, not streams. Safe beside Read, Write
    // and CopyFrom on another thread.
    TFileResult<std::size_t> ReadAt(std::int64_t offset, void* buffer, std::size_t length);

    // Writes all `length` bytes at `offset`, leaving the position of Write alone, or fails. A
    // file grows to hold them, with a hole before them where it was shorter. For files only.
    TFileResult<void> WriteAt(std::int64_t offset, const void* data, std::size_t length);

    // Copies up to `length` bytes from `input`'s position to this file's inside the system, where
    // it can (copy_file_range on Linux), moving both positions on: the count copied, 0 at the end
    // of `input`. A failure when the system cannot copy so, or the copy failed; then nothing
    // was copied, and Read and Write do the copy (and tell which side failed).
    TFileResult<std::size_t> CopyFrom(TExclusiveFile& input, std::size_t length);

    // Writes all `length` bytes, or fails (a full disk, say).
    TFileResult<void> Write(const void* data, std::size_t length);

    // Writes the pieces one after the other, in as few system calls as the system allows.
    struct TPiece {
        const void* data;
        std::size_t length;
    };
    TFileResult<void> Write(const TPiece* pieces, std::size_t count);

    // For an output that could not be completed: a regular file is emptied, then its name is
    // removed, so that nothing is left behind that looks complete, under this name or another
    // hard link. A name that is a symbolic link stays, its target emptied. A device, a FIFO or a
    // stream is left as it is. The file stays open. Returns what became of it, as it was done.
    TOutputEnd Discard();

    // Releases the file; a failure when the system reports an error. Closing twice is harmless.
    TFileResult<void> Close();

    // Close for a finished output: when the system reports an error on closing (a write that
    // it had deferred), the output is discarded as by Discard, and the failure is returned with
    // what became of it.
    TFileResult<void> CloseOrDiscard();

private:
    // Counts bytes written, and starts the write-back of an emptied file as it grows.
    void Written(std::int64_t count);

    TExclusiveFile(std::intptr_t handle, std::string name, TFileStep failing, bool stream = false)
        : handle_(handle), name_(std::move(name)), failing_(failing), stream_(stream)
    {
    }

    // The failure of the call that just failed on this file, in the system's words.
    TFileFailure Failed() const { return Failed(SystemReason()); }
    TFileFailure Failed(std::string reason) const { return {failing_, name_, std::move(reason)}; }

    static constexpr std::intptr_t NoHandle = -1;
    std::intptr_t handle_; // a file descriptor, or a Windows HANDLE
    std::string name_;
    TFileStep failing_; // what a failure of this file is: Read for an input, Write for an output
    bool stream_ = false;
    bool waits_ = false;        // a pipe, FIFO, console or device, whose reads and writes may wait
    std::int64_t position_ = 0; // where Read and Write go on in a disk file on Windows

    // An output that was emptied has its write-back started as it grows (on Linux).
    struct TWriteBack {
        bool emptied = false;
        std::int64_t written = 0;
        std::int64_t started = 0; // written back, or on its way
    } writeBack_;
};
