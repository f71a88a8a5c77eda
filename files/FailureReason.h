#pragma once

#include <string>

// Why the last failing call of the file layer on this thread failed, in the system's words
// ("Permission denied", "No space left on device"), or in the layer's own where the system has
// none ("held by another program"). Empty when no reason is known.
std::string FailureReason();

// Records the system's reason for the call that just failed (errno; GetLastError on Windows).
void RecordSystemFailure();
// The reason for a file that another program (or this one) holds.
inline constexpr const char* HeldElsewhere = "held by another program";

// Records a reason of the layer's own.
void RecordFailure(std::string reason);
