// --standard in velmoria-cli: the program becomes velmoria-cli-standard, which links libqpdf, with
// the same arguments, streams and process. So the insertion mode never loads libqpdf and the
// libraries beneath it (GnuTLS and more), which more than double its memory.

#include <cerrno>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cli/CliMode.h"
#include "files/FileFailure.h"

namespace {

constexpr const char* Helper = "velmoria-cli-standard";

// The folder this program was started from.
std::string OwnFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) == path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

class TStandardHandOver : public TCliMode {
public:
    explicit TStandardHandOver(char** argv) : argv_(argv) {}

    // Returns only when the helper could not be started.
    int Prepare() override
    {
        const std::string folder = OwnFolder();
        int error = ENOENT;
        // Beside this program in a build folder, in its own folder when installed.
        for (const std::string& place :
             {folder + "/" + Helper, folder + "/" VELMORIA_HELPER_FOLDER "/" + Helper}) {
            if (folder.empty())
                break;
            ::execv(place.c_str(), argv_);
            if (errno != ENOENT)
                error = errno;
        }
        std::fprintf(stderr,
                     "velmoria-cli: --standard is not available: %s could not be started (%s)\n",
                     Helper, SystemReason(error).c_str());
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

std::unique_ptr<TCliMode> MakeStandardMode(const TCliOptions&, char** argv)
{
    return std::make_unique<TStandardHandOver>(argv);
}
