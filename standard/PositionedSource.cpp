/*
 * Turns a derived source's ReadAt into the seekable input that libqpdf reads, with one position
 * that reading, seeking, stepping back and the line search all move.
 */
#include "standard/PositionedSource.h"

#include <cstdio>

#include "standard/StandardRefusal.h"

namespace {

bool IsEndOfLine(char c) { return c == '\r' || c == '\n'; }

} // namespace

TPositionedSource::TPositionedSource(std::string name, std::int64_t end)
    : name_(std::move(name)), end_(end)
{
}

size_t TPositionedSource::read(char* buffer, size_t length)
{
    // InputSource gives this out as the start of the last read, so it is set before the position
    // moves.
    last_offset = position_;
    std::size_t done = 0;
    while (done < length && position_ < end_) {
        const std::size_t got = ReadAt(position_, buffer + done, length - done);
        if (got == 0)
            break;
        done += got;
        position_ += static_cast<std::int64_t>(got);
    }
    return done;
}

void TPositionedSource::seek(qpdf_offset_t offset, int whence)
{
    // With 100 bytes, seek(-10, SEEK_END) goes to 90; a target past the end is accepted, and the
    // next read there returns 0.
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : end_;
    const std::int64_t target = base + offset;
    if (target < 0)
        throw EStandardRefusal(TRefusal::Damaged, name_,
                               {{{N_("%s: a seek before the start of the file")}}});
    position_ = target;
}

void TPositionedSource::unreadCh(char)
{
    if (position_ > 0)
        --position_;
}

// Moves past the next end of line and any further end-of-line bytes; returns where the end of
// line began, or the end of the data when there is none.
qpdf_offset_t TPositionedSource::findAndSkipNextEOL()
{
    char c = 0;
    for (;;) {
        if (read(&c, 1) == 0)
            return position_;
        if (IsEndOfLine(c))
            break;
    }
    // For "ab\r\n\ncd" read from 0 this is 2, and the loop below leaves the position at 5, on the
    // "c".
    const qpdf_offset_t found = position_ - 1;
    while (read(&c, 1) == 1) {
        if (!IsEndOfLine(c)) {
            unreadCh(c);
            break;
        }
    }
    return found;
}
