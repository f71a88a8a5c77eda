#include "patch/PatchFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "files/BufferedWriter.h"
#include "files/ExclusiveFile.h"
#include "files/FileExists.h"
#include "patch/DirectionPatch.h"
#include "patch/PatchError.h"

namespace {

// Input read between two calls of ProcessMessages, and the size of the output buffer: small
// enough that a window stays responsive, large enough that the system calls cost little.
constexpr std::size_t BlockSize = 256 * 1024;

void Copy(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile& output,
          const std::string& OutputPath, const TPatchServices& services)
{
    auto cannotRead = [&] { return EPatchError(PatchText::WithPath(PatchText::CannotRead, InputPath)); };
    auto cannotWrite = [&] {
        return EPatchError(PatchText::WithPath(PatchText::CannotWrite, OutputPath));
    };

    TBufferedWriter writer(output, BlockSize);
    TDirectionPatch patch([&](const std::uint8_t* data, std::size_t length) {
        if (!writer.Write(data, length))
            throw cannotWrite();
    });

    const std::optional<std::int64_t> size = input.Size();
    if (!size)
        throw cannotRead();
    std::vector<std::uint8_t> block(BlockSize);
    for (std::int64_t left = *size; left > 0;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, BlockSize));
        const std::optional<std::size_t> got = input.Read(block.data(), want);
        if (!got || *got == 0) // an error, or the file shrank under the run
            throw cannotRead();
        patch.Feed(block.data(), *got);
        left -= static_cast<std::int64_t>(*got);
        services.ProcessMessages();
    }
    if (!writer.Flush())
        throw cannotWrite();
}

} // namespace

std::string PatchText::WithPath(const char* text, const std::string& path)
{
    std::string result(text);
    result.replace(result.find("%s"), 2, path);
    return result;
}

void PatchFile(const std::string& InputPath, const std::string& OutputPath,
               const TPatchServices& services)
{
    if (!FileExists(InputPath))
        return;

    std::optional<TExclusiveFile> input = TExclusiveFile::OpenForReading(InputPath);
    if (!input)
        throw EPatchError(PatchText::WithPath(PatchText::CannotOpen, InputPath));

    std::optional<TExclusiveFile> output = TExclusiveFile::CreateForWriting(OutputPath, services.ProcessMessages);
    if (!output) {
        input->Close();
        throw EPatchError(PatchText::WithPath(PatchText::CannotCreate, OutputPath));
    }

    try {
        Copy(*input, InputPath, *output, OutputPath, services);
    } catch (...) {
        output->Discard(OutputPath);
        throw;
    }

    input->Close();
    if (!output->Close())
        throw EPatchError(PatchText::WithPath(PatchText::CannotWrite, OutputPath));
    services.ShowMessage(PatchText::Completed);
}
