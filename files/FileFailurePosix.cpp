#include "files/FileFailure.h"

#include <cerrno>

std::string SystemReason() { return SystemReason(errno); }
