#include "cli/PatchOne.h"

#include "files/ExclusiveFile.h"
#include "files/FileExists.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"
#ifdef VELMORIA_STANDARD
#include "standard/StandardCopy.h"
#endif

namespace {

constexpr const char* NotFound = "ファイル %s が見つかりません";
constexpr const char* StandardStream = "-";

TExclusiveFile OpenInput(const std::string& path)
{
    std::optional<TExclusiveFile> file;
    if (path == StandardStream) {
        file = TExclusiveFile::StandardInput();
    } else {
        if (!FileExists(path))
            throw EPatchError(PatchText::WithPath(NotFound, path));
        file = TExclusiveFile::OpenForReading(path);
    }
    if (!file)
        throw EPatchError(PatchText::WithPath(PatchText::CannotOpen, path));
    return std::move(*file);
}

TExclusiveFile CreateOutput(const std::string& path)
{
    std::optional<TExclusiveFile> file = path == StandardStream
                                             ? TExclusiveFile::StandardOutput()
                                             : TExclusiveFile::CreateForWriting(path);
    if (!file)
        throw EPatchError(PatchText::WithPath(PatchText::CannotCreate, path));
    return std::move(*file);
}

} // namespace

std::int64_t PatchOne(const std::string& input, const std::string& output,
                      const TPatchServices& services)
{
    TExclusiveFile in = OpenInput(input);
    TExclusiveFile out = CreateOutput(output);
    return PatchAndClose(in, input, out, output, services);
}

std::int64_t CountOne(const std::string& input, const TPatchServices& services)
{
    TExclusiveFile in = OpenInput(input);
    return PatchCopy(in, input, nullptr, {}, services);
}

#ifdef VELMORIA_STANDARD
TStandardPlan StandardOne(const std::string& input, const std::string& output,
                          const TStandardOptions& options, const TPatchServices& services)
{
    TExclusiveFile in = OpenInput(input);
    const TStandardPlan plan = PlanStandard(in, input, options);
    TExclusiveFile out = CreateOutput(output);
    StandardCopyAndClose(in, input, out, output, plan, options, services);
    return plan;
}

TStandardPlan StandardCountOne(const std::string& input, const TStandardOptions& options)
{
    TExclusiveFile in = OpenInput(input);
    return PlanStandard(in, input, options);
}
#endif
