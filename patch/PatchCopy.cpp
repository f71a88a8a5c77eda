#include "patch/PatchCopy.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/BufferedWriter.h"
#include "files/ExclusiveFile.h"
#include "files/FailureReason.h"
#include "patch/DirectionPatch.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

namespace {

// Input read between two calls of ProcessMessages, and the size of the output buffer: small
// enough that a window stays responsive, large enough that the system calls cost little.
constexpr std::size_t BlockSize = 256 * 1024;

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

    std::optional<TBufferedWriter> writer;
    if (output != nullptr)
        writer.emplace(*output, BlockSize);
    TDirectionPatch patch([&](const std::uint8_t* data, std::size_t length) {
        if (writer && !writer->Write(data, length))
            cannotWrite();
    });

    TPatchProgress progress;
    auto report = [&] {
        progress.insertions = patch.Insertions();
        if (services.Progress)
            services.Progress(progress);
    };
    if (!input.IsStream()) {
        progress.total = input.Size();
        if (!progress.total)
            cannotRead();
    }
    std::vector<std::uint8_t> block(BlockSize);
    for (;;) {
        StopIfInterrupted();
        std::size_t want = BlockSize;
        if (progress.total) {
            want = static_cast<std::size_t>(
                std::min<std::int64_t>(*progress.total - progress.done, BlockSize));
            if (want == 0) {
                // Bytes beyond the measured size (a size of 0 in /proc, say) are a change too.
                const std::optional<std::size_t> more = input.Read(block.data(), 1);
                if (!more)
                    cannotRead();
                if (*more != 0)
                    changed();
                break;
            }
        }
        const std::optional<std::size_t> got = input.Read(block.data(), want);
        if (!got)
            cannotRead();
        if (*got == 0) {
            if (progress.total) // the file shrank under the run
                changed();
            break; // the end of a stream
        }
        patch.Feed(block.data(), *got);
        progress.done += static_cast<std::int64_t>(*got);
        if (services.ProcessMessages)
            services.ProcessMessages();
        report();
    }
    StopIfInterrupted(); // a signal that came while the last read waited
    if (writer && !writer->Flush())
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
