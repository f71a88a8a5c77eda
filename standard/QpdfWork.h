#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standard/Digest.h"
#include "standard/FileSays.h"
#include "standard/StandardOptions.h"
#include "standard/StandardPlan.h"

class TExclusiveFile;

// What the standard mode asks of libqpdf: the plan (PlanStandard), its reading back (CheckPlan)
// and digests. The rest of the mode, the copy around them included, needs no libqpdf, so a
// program can leave loading it until a plan is first asked for (velmoria-cli on Linux, see
// cli/StandardModule.cpp): the insertion mode then never loads it, and a long copy has already
// started when it loads. Programs that link libqpdf pass LinkedQpdfWork().
class TQpdfWork {
public:
    virtual TStandardPlan Plan(TExclusiveFile& input, const TStandardOptions& options) const = 0;
    virtual void Check(TExclusiveFile& input, const TStandardOptions& options,
                       const TStandardPlan& plan) const = 0;
    // The check with the revision read from `output`, where it was written after the input's
    // bytes.
    virtual void Check(TExclusiveFile& input, const TStandardOptions& options,
                       const TStandardPlan& plan, TExclusiveFile& output,
                       std::int64_t revisionSize) const = 0;
    virtual std::unique_ptr<TDigest> NewDigest() const = 0;
    // True when libqpdf opens the first `size` bytes of `file` less the 18 bytes at each of
    // `places` (none: the file as it is) with no reconstruction (see InsertionMarks.h).
    virtual bool OpensWithoutReconstruction(TExclusiveFile& file, std::int64_t size,
                                            const std::vector<std::int64_t>& places) const = 0;
    // Where the standard mode's revision at the end of the file begins (AppendedRevision.h).
    virtual std::optional<std::int64_t>
    AppendedRevisionStart(TExclusiveFile& input, std::int64_t size,
                          const std::optional<std::string>& password) const = 0;
    // What the file says of its reading order (ReadFileSays).
    virtual TFileSays Says(TExclusiveFile& input, std::int64_t size,
                           const std::vector<std::int64_t>& places,
                           const std::optional<std::string>& password) const = 0;

protected:
    ~TQpdfWork() = default;
};
