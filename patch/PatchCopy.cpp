#include "patch/PatchCopy.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "files/ExclusiveFile.h"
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

} // namespace

std::int64_t PatchCopy(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile* output,
                       const std::string& OutputPath, const TPatchServices& services)
{
    auto cannotRead = [&] {
        return EPatchError(PatchText::WithPath(PatchText::CannotRead, InputPath));
    };
    auto cannotWrite = [&] {
        return EPatchError(PatchText::WithPath(PatchText::CannotWrite, OutputPath));
    };

    // The worker writes the blocks; for a count, it scans them instead, so that the scan too
    // goes on while the next block is read.
    TDirectionPatch patch([](const std::uint8_t*, std::size_t) {});
    std::optional<TBlockWriter> writer;
    std::atomic<std::int64_t> counted = 0;
    if (output != nullptr)
        writer.emplace(*output, BlockSize);
    TBlockWorker worker(
        BlockSize, RingBlocks,
        [&](TPatchBlock& block) {
            if (writer)
                return writer->Write(block);
            patch.Scan(block.data, block.length, block.after);
            counted.store(patch.Insertions(), std::memory_order_relaxed);
            return true;
        },
        [&] { return !writer || writer->Flush(); });
    // A failure to read comes after any failure to write what was read before it.
    auto failedToRead = [&] { return worker.Finish() ? cannotRead() : cannotWrite(); };

    TPatchProgress progress;
    auto report = [&] {
        progress.insertions = writer ? patch.Insertions() : counted.load();
        if (services.Progress)
            services.Progress(progress);
    };
    if (!input.IsStream()) {
        progress.total = input.Size();
        if (!progress.total)
            throw cannotRead();
    }
    for (;;) {
        std::size_t want = BlockSize;
        if (progress.total) {
            want = static_cast<std::size_t>(
                std::min<std::int64_t>(*progress.total - progress.done, BlockSize));
            if (want == 0)
                break;
        }
        TPatchBlock* block = worker.Next();
        if (block == nullptr)
            throw cannotWrite();
        const std::optional<std::size_t> got = input.Read(block->data, want);
        if (!got)
            throw failedToRead();
        if (*got == 0) {
            if (progress.total) // the file shrank under the run
                throw failedToRead();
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
    if (!worker.Finish())
        throw cannotWrite();
    progress.total = progress.done; // now known for a stream too
    report();
    return patch.Insertions();
}

std::int64_t PatchAndClose(TExclusiveFile& input, const std::string& InputPath,
                           TExclusiveFile& output, const std::string& OutputPath,
                           const TPatchServices& services)
{
    std::int64_t insertions = 0;
    try {
        insertions = PatchCopy(input, InputPath, &output, OutputPath, services);
    } catch (...) {
        output.Discard(OutputPath);
        throw;
    }
    input.Close();
    if (!output.Close())
        throw EPatchError(PatchText::WithPath(PatchText::CannotWrite, OutputPath));
    return insertions;
}
