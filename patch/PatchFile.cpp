#include "patch/PatchFile.h"

#include <optional>

#include "files/ExclusiveFile.h"
#include "files/FailureReason.h"
#include "files/FileExists.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"

void PatchFile(const std::string& InputPath, const std::string& OutputPath,
               const TPatchServices& services)
{
    if (!FileExists(InputPath))
        return;

    std::optional<TExclusiveFile> input = TExclusiveFile::OpenForReading(InputPath);
    if (!input)
        throw EPatchError(PatchText::CannotOpen, InputPath, FailureReason());

    std::optional<TExclusiveFile> output =
        TExclusiveFile::CreateForWriting(OutputPath, services.ProcessMessages, &*input);
    if (!output) {
        const std::string reason = FailureReason();
        input->Close();
        throw EPatchError(PatchText::CannotCreate, OutputPath, reason);
    }

    PatchAndClose(*input, InputPath, *output, OutputPath, services);
    services.ShowMessage(PatchText::Completed);
}
