/*
 * Finds the marks in two passes, and copies a file around them. The first pass scans the file
 * block by block, collecting the offset just after each opening and counting the page direction
 * names. The second reads the bytes at each of those offsets and compares them with the mark. The
 * copy skips the offsets that matched, so it needs the same file and size as the search.
 */
#include "patch/InsertionMarks.h"

#include <algorithm>
#include <string_view>

#include "files/ExclusiveFile.h"
#include "patch/DirectionPatch.h"
#include "run/PatchError.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;
constexpr std::string_view Mark = TDirectionPatch::InsertionText;
constexpr std::string_view PageDirection = "/PageDirection";

// Reads exactly `length` bytes at `offset`, or raises EPatchError.
void ReadExactly(TExclusiveFile& input, std::int64_t offset, char* buffer, std::size_t length)
{
    // A read may give fewer bytes than asked for, so it is repeated from where it stopped. Zero
    // bytes here means that the file ends before the size the caller measured.
    std::size_t done = 0;
    while (done < length) {
        const TFileResult<std::size_t> got =
            input.ReadAt(offset + static_cast<std::int64_t>(done), buffer + done, length - done);
        if (!got)
            Fail(got.Failure());
        if (*got == 0)
            FailChanged(input.Name());
        done += *got;
    }
}

} // namespace

TInsertionMarks FindInsertionMarks(TExclusiveFile& input, std::int64_t size)
{
    TInsertionMarks marks;
    TDirectionPatch patch([](const std::uint8_t*, std::size_t) {});
    std::vector<char> block(BlockSize + PageDirection.size());
    std::vector<std::size_t> after;
    std::vector<std::int64_t> openings; // where a mark would follow each opening
    std::size_t carried = 0;            // the last bytes of the block before, for names across two
    for (std::int64_t at = 0; at < size;) {
        StopIfInterrupted();
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(BlockSize), size - at));
        ReadExactly(input, at, block.data() + carried, want);
        // The scan gets only the new bytes, since the patch keeps its own state between blocks;
        // the carried bytes serve the name count alone.
        patch.Scan(reinterpret_cast<const std::uint8_t*>(block.data() + carried), want, after);
        for (const std::size_t count : after)
            openings.push_back(at + static_cast<std::int64_t>(count));
        const std::string_view bytes(block.data(), carried + want);
        for (std::size_t found = bytes.find(PageDirection); found != std::string_view::npos;
             found = bytes.find(PageDirection, found + 1))
            ++marks.pageDirectionNames;
        // One byte fewer than the 14-byte name: a name split across two blocks is found whole in
        // the next, and none is counted twice.
        carried = std::min(PageDirection.size() - 1, bytes.size());
        std::copy(bytes.end() - static_cast<std::ptrdiff_t>(carried), bytes.end(), block.begin());
        at += static_cast<std::int64_t>(want);
    }
    marks.everyOpeningMarked = !openings.empty();
    for (const std::int64_t opening : openings) {
        char bytes[Mark.size()];
        // Too near the end for a whole mark, so this opening counts as unmarked.
        if (size - opening < static_cast<std::int64_t>(Mark.size())) {
            marks.everyOpeningMarked = false;
            continue;
        }
        ReadExactly(input, opening, bytes, Mark.size());
        if (std::string_view(bytes, Mark.size()) == Mark)
            marks.places.push_back(opening);
        else
            marks.everyOpeningMarked = false;
    }
    return marks;
}

void CopyWithoutMarks(TExclusiveFile& input, std::int64_t size,
                      const std::vector<std::int64_t>& places,
                      const std::function<void(const char* data, std::size_t length)>& write)
{
    std::vector<char> block(BlockSize);
    std::int64_t at = 0;
    const auto copyTo = [&](std::int64_t end) {
        while (at < end) {
            StopIfInterrupted();
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), end - at));
            ReadExactly(input, at, block.data(), want);
            write(block.data(), want);
            at += static_cast<std::int64_t>(want);
        }
    };
    // The places must ascend. With a size of 200 and one place at 100, bytes 0 to 99 are written,
    // then 118 to 199: 182 in all.
    for (const std::int64_t place : places) {
        copyTo(place);
        at = place + static_cast<std::int64_t>(Mark.size());
    }
    copyTo(size);
}
