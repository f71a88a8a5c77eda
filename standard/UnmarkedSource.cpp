#include "standard/UnmarkedSource.h"

#include <algorithm>
#include <cstdio>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "files/ExclusiveFile.h"
#include "patch/InsertionMarks.h"
#include "standard/StandardPdf.h"
#include "standard/StandardRefusal.h"

namespace {

constexpr std::int64_t MarkSize = 18;

} // namespace

TUnmarkedSource::TUnmarkedSource(TExclusiveFile& file, std::int64_t size,
                                 std::vector<std::int64_t> places)
    : TPositionedSource(file.Name(), SizeWithoutMarks(size, places)), file_(file, size),
      end_(SizeWithoutMarks(size, places))
{
    for (std::size_t index = 0; index < places.size(); ++index)
        starts_.push_back(places[index] - MarkSize * static_cast<std::int64_t>(index));
}

std::size_t TUnmarkedSource::ReadAt(std::int64_t offset, char* buffer, std::size_t length)
{
    // The marks before this offset, and where the next one was cut out.
    const auto before = static_cast<std::size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
    const std::int64_t next = before < starts_.size() ? starts_[before] : end_;
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(length), next - offset));
    file_.seek(offset + MarkSize * static_cast<std::int64_t>(before), SEEK_SET);
    return file_.read(buffer, want);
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
