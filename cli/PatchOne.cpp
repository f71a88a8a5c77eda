/*
 * Opens the two sides of one run, either of which may be a standard stream, and passes them on to
 * be patched, planned or counted. The input is opened first in each entry point: the output is
 * created with the input at hand, and an input that cannot be opened ends the run before any
 * output exists. Failures to open or create leave as EPatchError, with InputName and OutputName
 * putting a stream's name in place of "-".
 */
#include "cli/PatchOne.h"

#include "files/ExclusiveFile.h"
#include "files/FailureReason.h"
#include "files/FileExists.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"
#ifdef VELMORIA_STANDARD
#include "standard/StandardCopy.h"
#endif

namespace {

constexpr const char* NotFound = "ファイル %s が見つかりません";

std::string InputName(const std::string& path)
{
    return path == StandardStream ? StandardInputName : path;
}

std::string OutputName(const std::string& path)
{
    return path == StandardStream ? StandardOutputName : path;
}

TExclusiveFile OpenInput(const std::string& path)
{
    std::optional<TExclusiveFile> file;
    if (path == StandardStream) {
        file = TExclusiveFile::StandardInput();
    } else {
        // Looked for before opening, so that a missing file gets its own message rather than
        // CannotOpen with a reason.
        if (FileMissing(path))
            throw EPatchError(NotFound, path);
        file = TExclusiveFile::OpenForReading(path);
    }
    if (!file)
        throw EPatchError(PatchText::CannotOpen, InputName(path), FailureReason());
    // *file is an lvalue inside the optional, so without std::move the return would ask for a
    // copy.
    return std::move(*file);
}

TExclusiveFile CreateOutput(const std::string& path, const TExclusiveFile& input)
{
    std::optional<TExclusiveFile> file;
    if (path != StandardStream) {
        file = TExclusiveFile::CreateForWriting(path, {}, &input);
    } else if ((file = TExclusiveFile::StandardOutput()) && file->SameFileAs(input)) {
        RecordFailure("the same file as the input");
        // Emptying the optional sends this case into the common throw below, as if the stream
        // could not be had.
        file.reset();
    }
    if (!file)
        throw EPatchError(PatchText::CannotCreate, OutputName(path), FailureReason());
    return std::move(*file);
}

} // namespace

std::int64_t PatchOne(const std::string& input, const std::string& output,
                      const TPatchServices& services)
{
    TExclusiveFile in = OpenInput(input);
    TExclusiveFile out = CreateOutput(output, in);
    // A stream is never removed, so its name serves as the path.
    return PatchAndClose(in, InputName(input), out, OutputName(output), services);
}

std::int64_t CountOne(const std::string& input, const TPatchServices& services)
{
    TExclusiveFile in = OpenInput(input);
    // The null output makes this a count only.
    return PatchCopy(in, InputName(input), nullptr, {}, services);
}

#ifdef VELMORIA_STANDARD
TStandardPlan StandardOne(const std::string& input, const std::string& output,
                          const TStandardOptions& options, const TPatchServices& services)
{
    TExclusiveFile in = OpenInput(input);
    const TStandardPlan plan = PlanStandard(in, input, options);
    TExclusiveFile out = CreateOutput(output, in);
    StandardCopyAndClose(in, input, out, OutputName(output), plan, options, services);
    return plan;
}

TStandardPlan StandardCountOne(const std::string& input, const TStandardOptions& options)
{
    TExclusiveFile in = OpenInput(input);
    TStandardPlan plan = PlanStandard(in, input, options);
    // No copy follows during which the planned revision could be read back, so it is checked here
    // on its own.
    CheckPlan(in, input, options, plan);
    return plan;
}
#endif
