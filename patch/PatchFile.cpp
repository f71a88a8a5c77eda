#include "patch/PatchFile.h"

#include "files/ExclusiveFile.h"
#include "files/NameLookup.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"

void PatchFile(const std::string& InputPath, const std::string& OutputPath,
               const TPatchServices& services)
{
    if (!NamesExistingFile(InputPath))
        return;

    TFileResult<TExclusiveFile> input = TExclusiveFile::OpenForReading(InputPath);
    if (!input)
        throw EPatchError(input.Failure());

    TFileResult<TExclusiveFile> output =
        TExclusiveFile::CreateForWriting(OutputPath, services.ProcessMessages, &*input);
    if (!output) {
        (void)input->Close();
        throw EPatchError(output.Failure());
    }

    PatchAndClose(*input, *output, services);
    services.ShowMessage(PatchText::Completed);
}
