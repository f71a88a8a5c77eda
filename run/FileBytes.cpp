/*
 * Reads a byte range with repeated ReadAt calls, since one call may return fewer bytes than asked.
 */
#include "run/FileBytes.h"

#include "files/ExclusiveFile.h"
#include "run/PatchError.h"

std::string BytesAt(TExclusiveFile& file, std::int64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const TFileResult<std::size_t> got = file.ReadAt(offset + static_cast<std::int64_t>(done),
                                                         bytes.data() + done, length - done);
        if (!got)
            Fail(got.Failure());
        if (*got == 0)
            break;
        done += *got;
    }
    // Drops the zeros that were never filled: 64 asked and 40 read leaves 40.
    bytes.resize(done);
    return bytes;
}
