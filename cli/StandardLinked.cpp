// --standard in velmoria-cli on Windows, which links libqpdf (statically, with its native crypto:
// it costs the insertion mode little there).

#include "cli/CliMode.h"
#include "standard/LinkedQpdfWork.h"

std::unique_ptr<TCliMode> MakeStandardMode(const TCliOptions& options)
{
    return NewStandardMode(options, LinkedQpdfWork());
}

const TQpdfWork* StandardWork() { return &LinkedQpdfWork(); }
