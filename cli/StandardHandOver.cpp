// --standard in velmoria-cli: the program becomes velmoria-cli-standard, which links libqpdf, with
// the same arguments, streams and process. So the insertion mode never loads libqpdf and the
// libraries beneath it (GnuTLS and more), which more than double its memory.

#include <cerrno>
#include <string>

#include <unistd.h>

#include "cli/CliMode.h"
#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "cli/OwnFolder.h"
#include "files/FileFailure.h"

namespace {

constexpr const char* Helper = "velmoria-cli-standard";

// Runs the helper in this program's place, with the same arguments: returns only when it could
// not be started, with the reason (an errno value).
int RunHelper(char** argv)
{
    const std::string folder = OwnFolder();
    int error = ENOENT;
    // Beside this program in a build folder, in its own folder when installed.
    for (const std::string& place :
         {folder + "/" + Helper, folder + "/" VELMORIA_HELPER_FOLDER "/" + Helper}) {
        if (folder.empty())
            break;
        ::execv(place.c_str(), argv);
        if (errno != ENOENT)
            error = errno;
    }
    return error;
}

class TStandardHandOver : public TCliMode {
public:
    explicit TStandardHandOver(char** argv) : argv_(argv) {}

    // Returns only when the helper could not be started.
    int Prepare() override
    {
        PrintLine(Fill(Translate("--standard is not available: %s could not be started (%s)"),
                       {Helper, SystemReason(RunHelper(argv_))}));
        return 2;
    }
    TFileReport Patch(const std::string&, const std::string&, const TPatchServices&) override
    {
        return {};
    }
    TFileReport Count(const std::string&, const TPatchServices&) override { return {}; }

private:
    char** argv_;
};

} // namespace

void HandOverEarly(char** argv) { (void)RunHelper(argv); }

std::unique_ptr<TCliMode> MakeStandardMode(const TCliOptions&, char** argv)
{
    return std::make_unique<TStandardHandOver>(argv);
}
