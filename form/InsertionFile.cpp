#include "form/InsertionFile.h"

#include <optional>

#include "patch/PatchCopy.h"
#include "run/PatchError.h"
#include "run/PatchText.h"
#include "run/RunFiles.h"

#ifdef VELMORIA_STANDARD
#include "standard/InsertionOriginal.h"
#include "standard/LinkedQpdfWork.h"
#endif

namespace {

// True when `input` is already an output of the insertion. A failure of the look tells nothing:
// the run's own copy meets a failing file again and says so.
bool AlreadyMarked([[maybe_unused]] TExclusiveFile& input)
{
#ifdef VELMORIA_STANDARD
    try {
        return IsInsertionOutput(input, LinkedQpdfWork());
    } catch (const EPatchInterrupted&) {
        throw;
    } catch (const std::exception&) {
    }
#endif
    return false;
}

} // namespace

const char* const AlreadyMarkedText =
    "入力はすでに /PageDirection/R2L を書き足した出力でした。もう一度書き足したので、出力には "
    "/PageDirection/R2L が 2 回書かれています。";

void InsertionFile(const std::string& InputPath, const std::string& OutputPath,
                   const TPatchServices& services)
{
    std::optional<TRunFiles> files = OpenRunFiles(InputPath, OutputPath, services);
    if (!files)
        return;
    bool marked = false;
    try {
        marked = AlreadyMarked(files->input);
    } catch (EPatchInterrupted& interrupted) {
        interrupted.SetOutputEnd(files->output.Discard());
        throw;
    }
    const std::int64_t insertions = PatchAndClose(files->input, files->output, services);
    services.ShowMessage(marked && insertions > 0
                             ? std::string(PatchText::Completed) + "\n" + AlreadyMarkedText
                             : std::string(PatchText::Completed));
}
