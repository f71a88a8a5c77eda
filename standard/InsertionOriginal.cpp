/*
 * Recognizes a file as the insertion's output by running the cheap test first: the end of the
 * file, then libqpdf on the file as it is, and only then the search for marks. The marks count
 * only if libqpdf opens the file cleanly without them. The rest makes a temporary file in a
 * private folder and removes both again, file before folder.
 */
#include "standard/InsertionOriginal.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "files/PathText.h"
#include "patch/InsertionMarks.h"
#include "run/FileBytes.h"
#include "run/PatchError.h"

std::optional<std::vector<std::int64_t>>
InsertionOutputMarks(TExclusiveFile& input, std::int64_t size, const TQpdfWork& work)
{
    TInsertionMarks marks = FindInsertionMarks(input, size);
    if (!marks.everyOpeningMarked || !work.OpensWithoutReconstruction(input, size, marks.places))
        return std::nullopt;
    return std::move(marks.places);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f'; }

} // namespace

// Counted from the start of the file: the insertion shifts what stands after it.
bool StartxrefLeadsToXref(TExclusiveFile& input, std::int64_t size)
{
    // A shorter file is read from its start, and an empty one gives no keyword and so false.
    constexpr std::int64_t Tail = 1024;
    const std::int64_t from = std::max<std::int64_t>(0, size - Tail);
    const std::string end = BytesAt(input, from, static_cast<std::size_t>(size - from));
    const std::size_t keyword = end.rfind("startxref");
    if (keyword == std::string::npos)
        return false;
    std::size_t at = keyword + 9;
    while (at < end.size() && IsSpace(end[at]))
        ++at;
    std::int64_t offset = 0;
    const std::size_t digits = at;
    // Eighteen digits at most keep the sum below 10^18, which fits in 64 bits.
    for (; at < end.size() && IsDigit(end[at]) && at - digits < 18; ++at)
        offset = offset * 10 + (end[at] - '0');
    if (at == digits || offset >= size)
        return false;
    // The target must start exactly at the offset, as no white space is skipped before it.
    const std::string there = BytesAt(input, offset, 32);
    if (there.starts_with("xref"))
        return true;
    // "N G obj"
    std::size_t i = 0;
    // For "12 0 obj" the first round passes "12 " and the second "0 ", leaving i at 5, where "obj"
    // must stand. Text that ends within a number fails before there[i] is read past its end.
    for (int number = 0; number < 2; ++number) {
        const std::size_t start = i;
        while (i < there.size() && IsDigit(there[i]))
            ++i;
        if (i == start || i == there.size() || !IsSpace(there[i]))
            return false;
        while (i < there.size() && IsSpace(there[i]))
            ++i;
    }
    return there.compare(i, 3, "obj") == 0;
}

std::optional<std::vector<std::int64_t>> ShiftedInsertionOutputMarks(TExclusiveFile& input,
                                                                     const TQpdfWork& work)
{
    if (input.IsStream())
        return std::nullopt;
    const TFileResult<std::int64_t> size = input.Size();
    if (!size)
        Fail(size.Failure());
    if (StartxrefLeadsToXref(input, *size) || work.OpensWithoutReconstruction(input, *size, {}))
        return std::nullopt;
    return InsertionOutputMarks(input, *size, work);
}

bool IsInsertionOutput(TExclusiveFile& input, const TQpdfWork& work)
{
    return ShiftedInsertionOutputMarks(input, work).has_value();
}

std::string TTemporaryFile::MakeFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path parent = fs::temp_directory_path(error);
    if (error)
        throw EPatchError(TFileStep::Create, "velmoria-original.tmp", error.message());
    std::random_device random;
    // A folder name already taken gives false without an error, so another random name is tried,
    // up to 101 in all; any error ends the loop at once.
    for (int tries = 0;; ++tries) {
        const fs::path folder = parent / ("velmoria-" + std::to_string(random()));
        if (fs::create_directory(folder, error)) {
            // Only its owner may see what it holds, the bytes of a user's file.
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
            if (!error)
                return TextOf(folder);
            // A separate code keeps the permission error for the exception below.
            std::error_code ignored;
            fs::remove(folder, ignored);
        }
        if (error || tries == 100)
            throw EPatchError(TFileStep::Create, TextOf(folder),
                              error ? error.message() : AlreadyExists);
    }
}

TExclusiveFile TTemporaryFile::Create(const std::string& folder)
{
    TFileResult<TExclusiveFile> made =
        TExclusiveFile::CreateNew(TextOf(PathOf(folder) / "original.tmp"));
    // The destructor does not run when the constructor throws, so the folder has to be removed
    // here.
    if (!made) {
        std::error_code error;
        std::filesystem::remove(PathOf(folder), error);
        throw EPatchError(made.Failure());
    }
    return std::move(*made);
}

// Members are initialized in the order of their declaration: folder_ must stay declared before
// file_, whose creation uses it.
TTemporaryFile::TTemporaryFile() : folder_(MakeFolder()), file_(Create(folder_)) {}

TTemporaryFile::~TTemporaryFile()
{
    // A run closes its input when it ends: the name is then removed as it is.
    file_.Discard();
    (void)file_.Close(); // nothing of it is kept
    // The error codes keep the destructor from throwing. The file goes first, since remove deletes
    // a folder only when it is empty.
    std::error_code error;
    std::filesystem::remove(PathOf(file_.Name()), error);
    std::filesystem::remove(PathOf(folder_), error);
}
