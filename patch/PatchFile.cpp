/*
 * Opens both files, copies and closes them, and shows the notice last, so that a run that throws
 * never reaches it.
 */
#include "patch/PatchFile.h"

#include "patch/PatchCopy.h"
#include "run/RunFiles.h"

void PatchFile(const std::string& InputPath, const std::string& OutputPath,
               const TPatchServices& services)
{
    std::optional<TRunFiles> files = OpenRunFiles(InputPath, OutputPath, services);
    if (!files)
        return;
    PatchAndClose(files->input, files->output, services);
    services.ShowMessage(PatchText::Completed);
}
