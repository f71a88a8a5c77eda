// The module velmoria-standard.so, which velmoria-cli loads on Linux for --standard: the
// standard mode's libqpdf work, and nothing else. What it takes from the file layer and the run
// (TExclusiveFile, EPatchError ...) is velmoria-cli's own, which the program exports.

#include "standard/LinkedQpdfWork.h"

extern "C" __attribute__((visibility("default"))) const TQpdfWork* VelmoriaQpdfWork()
{
    return &LinkedQpdfWork();
}
