#include "patch/PatchCopy.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "files/ExclusiveFile.h"
#include "files/FailureReason.h"
#include "patch/BlockWorker.h"
#include "patch/DirectionPatch.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

namespace {

// Input read between two calls of ProcessMessages: small enough that a window stays responsive
// and that a ring of them stays in the processor's cache, large enough that the system calls cost
// little.
constexpr std::size_t BlockSize = 128 * 1024;
// Blocks between reading and writing: enough for either side to run ahead of the other a while.
constexpr std::size_t RingBlocks = 6;

// Raises the failure `text` about `path`, with the file layer's reason; or, when the program was
// asked to stop (which cuts a waiting read or write short), the interruption.
[[noreturn]] void Fail(const char* text, const std::string& path,
                       const std::string& reason = FailureReason())
{
    StopIfInterrupted();
    throw EPatchError(text, path, reason);
}

} // namespace

std::int64_t PatchCopy(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile* output,
                       const std::string& OutputPath, const TPatchServices& services)
{
    auto cannotRead = [&] { Fail(PatchText::CannotRead, InputPath); };
    auto cannotWrite = [&] { Fail(PatchText::CannotWrite, OutputPath); };
    // The input grew or shrank after its size was measured: what was copied is not the file.
    auto changed = [&] {
        Fail(PatchText::CannotRead, InputPath, "the file changed during the run");
    };

    // The worker writes the blocks; for a count, it scans them instead, so that the scan too
    // goes on while the next block is read. Only a regular file gets a thread: a pipe or a
    // device may make a write wait for ever, and such a write must stay on this thread, where
    // a request to stop cuts it short.
    TDirectionPatch patch([](const std::uint8_t*, std::size_t) {});
    std::optional<TBlockWriter> writer;
    std::atomic<std::int64_t> counted = 0;
    if (output != nullptr)
        writer.emplace(*output, BlockSize);
    TBlockWorker worker(
        BlockSize, RingBlocks, output == nullptr || output->IsRegularFile(),
        [&](TPatchBlock& block) {
            if (writer)
                return writer->Write(block);
            patch.Scan(block.data, block.length, block.after);
            counted.store(patch.Insertions(), std::memory_order_relaxed);
            return true;
        },
        [&] { return !writer || writer->Flush(); });
    // A failure to read comes after any failure to write what was read before it.
    auto failedToRead = [&](auto fail) {
        if (!worker.Finish())
            cannotWrite();
        fail();
    };

    TPatchProgress progress;
    auto report = [&] {
        progress.insertions = writer ? patch.Insertions() : counted.load();
        if (services.Progress)
            services.Progress(progress);
    };
    if (!input.IsStream()) {
        progress.total = input.Size();
        if (!progress.total)
            cannotRead();
    }
    for (;;) {
        StopIfInterrupted();
        TPatchBlock* block = worker.Next();
        if (block == nullptr)
            cannotWrite();
        std::size_t want = BlockSize;
        if (progress.total) {
            want = static_cast<std::size_t>(
                std::min<std::int64_t>(*progress.total - progress.done, BlockSize));
            if (want == 0) {
                // Bytes beyond the measured size (a size of 0 in /proc, say) are a change too.
                const std::optional<std::size_t> more = input.Read(block->data, 1);
                if (!more)
                    failedToRead(cannotRead);
                if (*more != 0)
                    failedToRead(changed);
                break;
            }
        }
        const std::optional<std::size_t> got = input.Read(block->data, want);
        if (!got)
            failedToRead(cannotRead);
        if (*got == 0) {
            if (progress.total) // the file shrank under the run
                failedToRead(changed);
            break; // the end of a stream
        }
        block->length = *got;
        if (writer) {
            patch.Scan(block->data, block->length, block->after);
            TBlockWriter::Spread(*block);
        }
        worker.Submit();
        progress.done += static_cast<std::int64_t>(*got);
        if (services.ProcessMessages)
            services.ProcessMessages();
        report();
    }
    StopIfInterrupted(); // a signal that came while the last read waited
    if (!worker.Finish())
        cannotWrite();
    progress.total = progress.done; // now known for a stream too
    report();
    return patch.Insertions();
}

void CloseAfterCopy(TExclusiveFile& input, TExclusiveFile& output, const std::string& OutputPath,
                    const std::function<void()>& copy)
{
    try {
        copy();
    } catch (...) {
        output.Discard(OutputPath);
        throw;
    }
    input.Close();
    if (!output.CloseOrDiscard(OutputPath))
        throw EPatchError(PatchText::CannotWrite, OutputPath, FailureReason());
}

std::int64_t PatchAndClose(TExclusiveFile& input, const std::string& InputPath,
                           TExclusiveFile& output, const std::string& OutputPath,
                           const TPatchServices& services)
{
    std::int64_t insertions = 0;
    CloseAfterCopy(input, output, OutputPath, [&] {
        insertions = PatchCopy(input, InputPath, &output, OutputPath, services);
    });
    return insertions;
}
