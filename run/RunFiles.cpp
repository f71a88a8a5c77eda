/*
 * Opens a run's two files, input first, so that an input that cannot be opened leaves the output
 * path untouched.
 */
#include "run/RunFiles.h"

#include "files/NameLookup.h"
#include "run/PatchError.h"

std::optional<TRunFiles> OpenRunFiles(const std::string& InputPath, const std::string& OutputPath,
                                      const TPatchServices& services)
{
    if (!NamesExistingFile(InputPath))
        return std::nullopt;

    TFileResult<TExclusiveFile> input = TExclusiveFile::OpenForReading(InputPath);
    if (!input)
        throw EPatchError(input.Failure());

    TFileResult<TExclusiveFile> output =
        TExclusiveFile::CreateForWriting(OutputPath, services.ProcessMessages, &*input);
    if (!output) {
        (void)input->Close();
        throw EPatchError(output.Failure());
    }
    // Both files move into the result, so from here the caller holds them and has to close them.
    return TRunFiles{std::move(*input), std::move(*output)};
}
