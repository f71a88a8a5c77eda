#include "files/BlockedSignals.h"

// Nothing to block: see the header.
TBlockedSignals::TBlockedSignals() = default;
TBlockedSignals::~TBlockedSignals() = default;
