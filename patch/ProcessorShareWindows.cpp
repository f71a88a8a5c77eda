#include "patch/ProcessorShare.h"

// Windows tells a thread's processor time only in clock ticks of 15.6 ms, too coarse for a span:
// the worker keeps its thread.
std::optional<TProcessorShare::TSample> TProcessorShare::Now(TBlockWorker&) { return std::nullopt; }
