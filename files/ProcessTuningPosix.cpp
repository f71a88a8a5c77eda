#include "files/ProcessTuning.h"

#include <cstdlib> // with glibc, defines __GLIBC__ for the test below

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneProcess(unsigned runsAtOnce)
{
#ifdef __GLIBC__ // another C library has its own allocator
    if (runsAtOnce == 1)
        mallopt(M_ARENA_MAX, 1);
#else
    (void)runsAtOnce;
#endif
}
