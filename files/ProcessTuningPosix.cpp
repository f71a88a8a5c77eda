#include "files/ProcessTuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneProcess()
{
#ifdef __GLIBC__ // another C library has its own allocator
    mallopt(M_ARENA_MAX, 1);
#endif
}
