#include "patch/PatchCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>

#include "files/ExclusiveFile.h"
#include "patch/BlockWorker.h"
#include "patch/DirectionPatch.h"
#include "patch/PreferencesLook.h"
#include "patch/ProcessorShare.h"
#include "run/CloseAfterCopy.h"
#include "run/CopyLoop.h"
#include "run/PatchError.h"

namespace {

// Input read between two calls of ProcessMessages: small enough that a window stays responsive
// and that a ring of them stays in the processor's cache, large enough that the system calls and
// the switches between the threads cost little. Chosen by measuring (bench/README.md).
constexpr std::size_t BlockSize = 256 * 1024;
// Blocks between reading and writing: enough for either side to run ahead of the other a while,
// few enough that memory stays under 4 MiB with the locale's data loaded (bench/README.md).
constexpr std::size_t RingBlocks = 3;

// Writes a block (on the worker's thread, for a regular file): a failure, or running out of
// memory, is a write failure of the output, unless a request to stop cut the write short.
void WriteBlock(TBlockWriter& writer, const TExclusiveFile& output, const TPatchBlock& block)
{
    TFileResult<void> written;
    try {
        written = writer.Write(block);
    } catch (const std::bad_alloc&) {
        throw EPatchError(TFileStep::Write, output.Name(), SystemReason(ENOMEM));
    }
    if (!written)
        Fail(written.Failure());
}

} // namespace

std::int64_t PatchCopy(TExclusiveFile& input, TExclusiveFile* output,
                       const TPatchServices& services, TPreferencesSearch* look)
{
    // The worker writes the blocks while the next one is read. Only a regular file gets a
    // thread: a pipe or a device may make a write wait for ever, and such a write must stay on
    // this thread, where a request to stop cuts it short. The scan stays on this thread: a block
    // just read is still in the processor's cache, and scanning it costs a fraction of reading
    // it, less than handing it to another thread would (so a count has no thread at all). While
    // the two threads share one processor, the worker's thread ends and the blocks are written
    // on this thread, which is then the faster way; two are tried again 64 MiB later, and
    // after twice as long each time they still share one.
    TDirectionPatch patch([](const std::uint8_t*, std::size_t) {});
    std::optional<TBlockWriter> writer;
    if (output != nullptr)
        writer.emplace(*output, BlockSize);
    const bool threaded = output != nullptr && output->IsRegularFile();
    TBlockWorker worker(
        BlockSize, RingBlocks, threaded,
        [&](TPatchBlock& block) {
            if (writer)
                WriteBlock(*writer, *output, block);
        },
        [&] {
            if (!writer)
                return;
            if (TFileResult<void> flushed = writer->Flush(); !flushed)
                Fail(flushed.Failure());
        });

    TProcessorShare share;
    // With an output, a read ends where the output made so far reaches a multiple of the block
    // size, but for the insertions in it: the writer's writes, which end on pages, then end on
    // those multiples, where the system keeps the file's pages in larger pieces.
    std::uint64_t made = 0; // bytes of output, written or held back
    auto move = [&](std::size_t want) -> std::size_t {
        if (writer)
            want = std::min(want, BlockSize - static_cast<std::size_t>(made % BlockSize));
        TPatchBlock& block = worker.Next();
        TFileResult<std::size_t> got = input.Read(block.data, want);
        if (!got)
            Fail(got.Failure());
        if (*got == 0)
            return 0;
        block.length = *got;
        patch.Scan(block.data, block.length, block.after);
        if (look != nullptr && patch.Insertions() == 0)
            look->Feed(block.data, block.length);
        made += block.length + block.after.size() * TDirectionPatch::InsertionText.size();
        if (writer)
            TBlockWriter::Spread(block);
        worker.Submit();
        if (threaded)
            share.BlockDone(worker);
        return *got;
    };
    auto report = [&](TPatchProgress progress) {
        if (services.ProcessMessages)
            services.ProcessMessages();
        progress.insertions = patch.Insertions();
        if (services.Progress)
            services.Progress(progress);
    };
    TPatchProgress progress;
    try {
        progress = CopyLoop(input, BlockSize, move, report);
    } catch (const EPatchError& error) {
        // A failure to read comes after any failure to write what was read before it.
        if (error.Failure() != nullptr && error.Failure()->step == TFileStep::Read)
            worker.Finish();
        throw;
    }
    worker.Finish();
    progress.insertions = patch.Insertions();
    if (services.Progress)
        services.Progress(progress);
    return patch.Insertions();
}

std::int64_t PatchAndClose(TExclusiveFile& input, TExclusiveFile& output,
                           const TPatchServices& services, TPreferencesSearch* look)
{
    std::int64_t insertions = 0;
    CloseAfterCopy(input, output, [&] { insertions = PatchCopy(input, &output, services, look); });
    return insertions;
}
