/*
 * Opens the files of a run, choosing between a standard stream and a named file by comparing the
 * path with StdioName. OpenInput and CreateOutput turn a failed result into EPatchError, while
 * CreateNewOutput gives nothing and leaves the telling to a later CreateOutput. The input must be
 * open before CreateOutput, which needs it for comparison.
 */
#include "cli/OpenFiles.h"

#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/QuotedName.h"
#include "files/NameLookup.h"
#include "run/PatchError.h"

TExclusiveFile OpenInput(const std::string& path)
{
    // Asked before opening, so that a missing file is told as a failure of the Find step.
    if (path != StdioName && NamesNothing(path))
        throw EPatchError(TFileStep::Find, path);
    TFileResult<TExclusiveFile> file =
        path == StdioName ? TExclusiveFile::Stdin() : TExclusiveFile::OpenForReading(path);
    if (!file)
        throw EPatchError(file.Failure());
    return std::move(*file);
}

TExclusiveFile CreateOutput(const std::string& path, const TExclusiveFile& input)
{
    TFileResult<TExclusiveFile> file = path == StdioName
                                           ? TExclusiveFile::Stdout(&input)
                                           : TExclusiveFile::CreateForWriting(path, {}, &input);
    if (!file)
        throw EPatchError(file.Failure());
    return std::move(*file);
}

std::optional<TExclusiveFile> CreateNewOutput(const std::string& path)
{
    if (path == StdioName)
        return std::nullopt;
    TFileResult<TExclusiveFile> file = TExclusiveFile::CreateNew(path);
    if (!file)
        return std::nullopt;
    return std::move(*file);
}

std::string ShownInput(const std::string& path)
{
    // A stream's name is translated and never quoted, which sets it apart from a file's.
    return path == StdioName ? Translate(TExclusiveFile::StdinName) : QuotedName(path);
}

std::string ShownOutput(const std::string& path)
{
    return path == StdioName ? Translate(TExclusiveFile::StdoutName) : QuotedName(path);
}
