#include "files/ProcessTuning.h"

#include <cstdlib> // with glibc, defines __GLIBC__ for the test below

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneProcess()
{
#ifdef __GLIBC__ // another C library has its own allocator
    mallopt(M_ARENA_MAX, 1);
#endif
}
