#include "run/CopyLoop.h"

#include <algorithm>

#include "files/ExclusiveFile.h"
#include "run/PatchError.h"

TPatchProgress CopyLoop(TExclusiveFile& input, std::size_t blockSize,
                        const std::function<std::size_t(std::size_t want)>& move,
                        const std::function<void(const TPatchProgress&)>& afterBlock,
                        std::int64_t moved)
{
    TPatchProgress progress;
    progress.done = moved;
    if (!input.IsStream()) {
        TFileResult<std::int64_t> size = input.Size();
        if (!size)
            Fail(size.Failure());
        progress.total = *size;
    }
    for (;;) {
        StopIfInterrupted();
        std::size_t want = blockSize;
        if (progress.total) {
            want = static_cast<std::size_t>(
                std::min<std::int64_t>(*progress.total - progress.done, blockSize));
            if (want == 0) {
                // Bytes beyond the measured size (a size of 0 in /proc, say) are a change too.
                unsigned char more = 0;
                TFileResult<std::size_t> got = input.Read(&more, 1);
                if (!got)
                    Fail(got.Failure());
                if (*got != 0)
                    FailChanged(input.Name());
                break;
            }
        }
        const std::size_t got = move(want);
        if (got == 0) {
            if (progress.total) // the file shrank under the run
                FailChanged(input.Name());
            break; // the end of a stream
        }
        progress.done += static_cast<std::int64_t>(got);
        afterBlock(progress);
    }
    StopIfInterrupted(); // a request that came while the last read waited
    progress.total = progress.done;
    return progress;
}
