#include "patch/PatchCopy.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/BufferedWriter.h"
#include "files/ExclusiveFile.h"
#include "patch/DirectionPatch.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

namespace {

// Input read between two calls of ProcessMessages, and the size of the output buffer: small
// enough that a window stays responsive, large enough that the system calls cost little.
constexpr std::size_t BlockSize = 256 * 1024;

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

    std::optional<TBufferedWriter> writer;
    if (output != nullptr)
        writer.emplace(*output, BlockSize);
    TDirectionPatch patch([&](const std::uint8_t* data, std::size_t length) {
        if (writer && !writer->Write(data, length))
            throw cannotWrite();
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
            throw cannotRead();
    }
    std::vector<std::uint8_t> block(BlockSize);
    for (;;) {
        std::size_t want = BlockSize;
        if (progress.total) {
            want = static_cast<std::size_t>(
                std::min<std::int64_t>(*progress.total - progress.done, BlockSize));
            if (want == 0)
                break;
        }
        const std::optional<std::size_t> got = input.Read(block.data(), want);
        if (!got)
            throw cannotRead();
        if (*got == 0) {
            if (progress.total) // the file shrank under the run
                throw cannotRead();
            break; // the end of a stream
        }
        patch.Feed(block.data(), *got);
        progress.done += static_cast<std::int64_t>(*got);
        if (services.ProcessMessages)
            services.ProcessMessages();
        report();
    }
    if (writer && !writer->Flush())
        throw cannotWrite();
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
    if (!output.Close())
        throw EPatchError(PatchText::WithPath(PatchText::CannotWrite, OutputPath));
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
