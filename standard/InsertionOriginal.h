#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/ExclusiveFile.h"
#include "standard/QpdfWork.h"

// The places of the insertion's marks in `input` (its first `size` bytes), when it is an output
// of the insertion: every inline viewer-preferences opening is followed by "/PageDirection/R2L",
// and without those 18 bytes each the file opens in libqpdf with no reconstruction. Asked only
// of a file that libqpdf has to reconstruct as it is (so a file that another program wrote with
// that entry, which opens cleanly, is never taken for one): the look costs a pass over the file.
// Failures of the file raise EPatchError.
std::optional<std::vector<std::int64_t>>
InsertionOutputMarks(TExclusiveFile& input, std::int64_t size, const TQpdfWork& work);

// True when the last startxref of `input` (its first `size` bytes) leads to "xref" or to an
// object (a cross-reference stream): as in nearly every file that the insertion has not shifted.
// Told by a few hundred bytes of its end.
bool StartxrefLeadsToXref(TExclusiveFile& input, std::int64_t size);

// InsertionOutputMarks for a file whose startxref leads nowhere (StartxrefLeadsToXref) and that
// libqpdf would reconstruct: nothing, without libqpdf or a pass over it, for any other file. An
// output of the insertion whose startxref leads to a cross-reference all the same (a linearized
// file's, which leads to the first page's) is told by InsertionOutputMarks alone, once libqpdf
// has reconstructed it.
std::optional<std::vector<std::int64_t>> ShiftedInsertionOutputMarks(TExclusiveFile& input,
                                                                     const TQpdfWork& work);

// True when ShiftedInsertionOutputMarks finds marks.
bool IsInsertionOutput(TExclusiveFile& input, const TQpdfWork& work);

// A file of its own, in a folder of its own that only its owner may enter, in the system's folder
// for temporary files; held while the object lives, then emptied and removed with its folder:
// where the original of an insertion output is put for a run that needs a file to read. Raises
// EPatchError when none can be made.
class TTemporaryFile {
public:
    TTemporaryFile();
    ~TTemporaryFile();
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    TExclusiveFile& File() { return file_; }

private:
    static std::string MakeFolder();
    static TExclusiveFile Create(const std::string& folder);
    std::string folder_;
    TExclusiveFile file_;
};
