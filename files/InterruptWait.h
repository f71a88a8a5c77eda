#pragma once

// POSIX only: how a wait for input sees a request to stop (files/InterruptionPosix.cpp).

// Becomes readable once the program has been asked to stop, and stays so: a wait for input
// (poll) that includes it cannot miss a request that came just before the wait began. -1 before
// InstallInterruptHandlers.
int InterruptWaitDescriptor();
