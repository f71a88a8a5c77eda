// --standard in velmoria-cli on Linux. libqpdf, and GnuTLS and more beneath it, would more than
// double the insertion mode's memory and take milliseconds to load at every start, so the
// program does not link it: libqpdf's part of the standard mode (TQpdfWork) is the module
// velmoria-standard.so, loaded when a plan is first asked for. By then a long input's copy has
// started (StandardPlanCopyAndClose), and the loading goes on beside it.

#include <cerrno>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include "cli/CliMode.h"
#include "cli/Messages.h"
#include "cli/OwnFolder.h"
#include "files/FileFailure.h"
#include "run/PatchError.h"
#include "standard/QpdfWork.h"

namespace {

constexpr const char* Module = "velmoria-standard.so";

std::string Unavailable(const std::string& reason)
{
    return Fill(Translate("--standard is not available: %s could not be loaded (%s)"),
                {Module, reason});
}

// Where the module is: beside this program in a build folder, in its own folder when installed.
// Empty, with the reason (an errno value) in `error`, when it is in neither.
std::string FindModule(int& error)
{
    const std::string folder = OwnFolder();
    error = ENOENT;
    if (folder.empty())
        return {};
    for (const std::string& place :
         {folder + "/" + Module, folder + "/" VELMORIA_MODULE_FOLDER "/" + Module}) {
        if (::access(place.c_str(), R_OK) == 0)
            return place;
        if (errno != ENOENT)
            error = errno;
    }
    return {};
}

// The module's work, loaded on first use: by a run's calling thread, or the thread that plans
// beside its copy (loading there, while the copy goes on), and with several files at once by
// whichever comes first while the others wait. The module stays loaded until the program ends.
class TModuleWork final : public TQpdfWork {
public:
    explicit TModuleWork(std::string path) : path_(std::move(path)) {}

    TStandardPlan Plan(TExclusiveFile& input, const TStandardOptions& options) const override
    {
        return Loaded().Plan(input, options);
    }
    void Check(TExclusiveFile& input, const TStandardOptions& options,
               const TStandardPlan& plan) const override
    {
        Loaded().Check(input, options, plan);
    }
    void Check(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan,
               TExclusiveFile& output, std::int64_t revisionSize) const override
    {
        Loaded().Check(input, options, plan, output, revisionSize);
    }
    std::unique_ptr<TDigest> NewDigest() const override { return Loaded().NewDigest(); }
    bool OpensWithoutReconstruction(TExclusiveFile& file, std::int64_t size,
                                    const std::vector<std::int64_t>& places) const override
    {
        return Loaded().OpensWithoutReconstruction(file, size, places);
    }
    std::optional<std::int64_t>
    AppendedRevisionStart(TExclusiveFile& input, std::int64_t size,
                          const std::optional<std::string>& password) const override
    {
        return Loaded().AppendedRevisionStart(input, size, password);
    }
    TFileSays Says(TExclusiveFile& input, std::int64_t size,
                   const std::vector<std::int64_t>& places,
                   const std::optional<std::string>& password) const override
    {
        return Loaded().Says(input, size, places, password);
    }

private:
    // Raises EPatchError when the module cannot be loaded (libqpdf missing, say).
    const TQpdfWork& Loaded() const
    {
        const std::lock_guard lock(loading_);
        if (work_ != nullptr)
            return *work_;
        void* module = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            throw EPatchError(Unavailable(::dlerror()));
        using TEntry = const TQpdfWork* (*)();
        const auto entry = reinterpret_cast<TEntry>(::dlsym(module, "VelmoriaQpdfWork"));
        if (entry == nullptr)
            throw EPatchError(Unavailable(::dlerror()));
        work_ = entry();
        return *work_;
    }

    std::string path_;
    mutable std::mutex loading_;
    mutable const TQpdfWork* work_ = nullptr;
};

// The module's work, or null with the reason in `error` when the module is nowhere.
const TQpdfWork* ModuleWork(int& error)
{
    static const std::string path = FindModule(error);
    if (path.empty())
        return nullptr;
    static const TModuleWork work(path);
    return &work;
}

} // namespace

std::unique_ptr<TCliMode> MakeStandardMode(const TCliOptions& options)
{
    int error = ENOENT;
    const TQpdfWork* work = ModuleWork(error);
    if (work == nullptr)
        return NewUnavailableMode(Unavailable(SystemReason(error)));
    return NewStandardMode(options, *work);
}

const TQpdfWork* StandardWork()
{
    int error = 0;
    return ModuleWork(error);
}
