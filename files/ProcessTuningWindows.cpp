#include "files/ProcessTuning.h"

void TuneProcess(unsigned) {}
