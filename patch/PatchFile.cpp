#include "patch/PatchFile.h"

#include <optional>

#include "files/ExclusiveFile.h"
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
        throw EPatchError(PatchText::WithPath(PatchText::CannotOpen, InputPath));

    std::optional<TExclusiveFile> output =
        TExclusiveFile::CreateForWriting(OutputPath, services.ProcessMessages);
    if (!output) {
        input->Close();
        throw EPatchError(PatchText::WithPath(PatchText::CannotCreate, OutputPath));
    }

    PatchAndClose(*input, InputPath, *output, OutputPath, services);
    services.ShowMessage(PatchText::Completed);
}
