#include "standard/UnmarkedSource.h"

#include <algorithm>
#include <cstdio>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "patch/InsertionMarks.h"
#include "standard/StandardPdf.h"
#include "standard/StandardRefusal.h"

namespace {

constexpr std::int64_t MarkSize = 18;

bool IsEndOfLine(char c) { return c == '\r' || c == '\n'; }

} // namespace

TUnmarkedSource::TUnmarkedSource(TExclusiveFile& file, std::int64_t size,
                                 std::vector<std::int64_t> places)
    : file_(file, size), end_(SizeWithoutMarks(size, places))
{
    for (std::size_t index = 0; index < places.size(); ++index)
        starts_.push_back(places[index] - MarkSize * static_cast<std::int64_t>(index));
}

size_t TUnmarkedSource::read(char* buffer, size_t length)
{
    last_offset = position_;
    std::size_t done = 0;
    while (done < length && position_ < end_) {
        // The marks before this offset, and where the next one was cut out.
        const auto before = static_cast<std::size_t>(
            std::upper_bound(starts_.begin(), starts_.end(), position_) - starts_.begin());
        const std::int64_t next = before < starts_.size() ? starts_[before] : end_;
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(length - done), next - position_));
        file_.seek(position_ + MarkSize * static_cast<std::int64_t>(before), SEEK_SET);
        const std::size_t got = file_.read(buffer + done, want);
        if (got == 0)
            break;
        done += got;
        position_ += static_cast<std::int64_t>(got);
    }
    return done;
}

void TUnmarkedSource::seek(qpdf_offset_t offset, int whence)
{
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : end_;
    const std::int64_t target = base + offset;
    if (target < 0)
        throw EStandardRefusal(TRefusal::Damaged, getName(),
                               {{{N_("%s: a seek before the start of the file")}}});
    position_ = target;
}

void TUnmarkedSource::unreadCh(char)
{
    if (position_ > 0)
        --position_;
}

qpdf_offset_t TUnmarkedSource::findAndSkipNextEOL()
{
    char c = 0;
    for (;;) {
        if (read(&c, 1) == 0)
            return position_;
        if (IsEndOfLine(c))
            break;
    }
    const qpdf_offset_t found = position_ - 1;
    while (read(&c, 1) == 1) {
        if (!IsEndOfLine(c)) {
            unreadCh(c);
            break;
        }
    }
    return found;
}

bool OpensWithoutReconstruction(TExclusiveFile& file, std::int64_t size,
                                const std::vector<std::int64_t>& places)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // Where libqpdf would reconstruct, it fails at once instead: a reconstruction of a large file
    // costs a slow pass over it.
    pdf.setAttemptRecovery(false);
    try {
        pdf.processInputSource(std::make_shared<TUnmarkedSource>(file, size, places));
        pdf.getRoot();
    } catch (const EPatchInterrupted&) {
        throw;
    } catch (const EPatchError& failure) {
        if (failure.Failure() != nullptr && failure.Failure()->step != TFileStep::Refuse)
            throw; // the file's own failure, or a request to stop
        return false;
    } catch (const QPDFExc& failure) {
        if (failure.getErrorCode() != qpdf_e_password)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return !Reconstructed(pdf.getWarnings());
}
