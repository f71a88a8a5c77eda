#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "run/PatchServices.h"

// What one file's work leaves to be told, printed once its progress bar is gone.
struct TFileReport {
    std::string out;                // for standard output, as it is
    std::vector<std::string> lines; // for standard error, one line each after "velmoria-cli: "
};

// One way of handling files, as velmoria-cli was asked: the insertion, or --standard. Each mode
// has a file of its own; the runner around them (TFileRunner) is the same for both.
class TCliMode {
public:
    virtual ~TCliMode() = default;

    // Gets ready before the first file: 0 to go on, or the exit status to end with at once (it
    // has said why).
    virtual int Prepare() { return 0; }
    // Writes `output` from `input` ("-" for a standard stream). Raises EPatchError.
    virtual TFileReport Patch(const std::string& input, const std::string& output,
                              const TPatchServices& services) = 0;
    // Tells what Patch would do to `input`, writing nothing. Raises EPatchError.
    virtual TFileReport Count(const std::string& input, const TPatchServices& services) = 0;
};

// The insertion of /PageDirection/R2L (cli/InsertionMode.cpp).
std::unique_ptr<TCliMode> MakeInsertionMode(const TCliOptions& options);

class TQpdfWork;

// --standard. Exactly one of three files defines it, as the build decides:
// - StandardModule.cpp, in velmoria-cli on Linux, which loads libqpdf's part of the mode as a
//   module when a plan is first asked for, so that the insertion mode never loads libqpdf;
// - StandardLinked.cpp, in velmoria-cli on Windows, which links libqpdf;
// - StandardMissing.cpp, in a build without libqpdf, which says so.
std::unique_ptr<TCliMode> MakeStandardMode(const TCliOptions& options);

// libqpdf's part of the standard mode for other uses (telling an output of the insertion), from
// the same file as MakeStandardMode (not StandardMissing.cpp); null when it cannot be found. A
// work that cannot be loaded raises EPatchError when used.
const TQpdfWork* StandardWork();

class TExclusiveFile;

// True when the file `in` is already an output of the insertion (standard/InsertionOriginal.h);
// false for a stream, which cannot be read twice, and in a build without libqpdf or where it
// cannot be loaded (cli/AlreadyMarked.cpp, or StandardMissing.cpp). Raises EPatchError for a
// failure of the file.
bool AlreadyMarked(TExclusiveFile& in);

// --standard with `work` doing what needs libqpdf (cli/StandardMode.cpp).
std::unique_ptr<TCliMode> NewStandardMode(const TCliOptions& options, const TQpdfWork& work);

// --restore (cli/RestoreMode.cpp, or StandardMissing.cpp, which says that it is missing).
std::unique_ptr<TCliMode> MakeRestoreMode(const TCliOptions& options);

// A mode that is not available: it prints `line` and ends the program with status 2.
std::unique_ptr<TCliMode> NewUnavailableMode(std::string line);
