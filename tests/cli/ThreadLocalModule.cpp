// A module with one thread-local variable, for thread-local-leak-check to load at run time as
// velmoria-cli loads the standard mode's. Being the only one, the variable starts the module's
// thread-local block, which glibc allocates with malloc on each thread's first touch: its address
// is where malloc placed that thread's block. At 8 bytes the block has only AddressSanitizer's
// chunk header before it, 16 bytes, so a block in a chunk that starts a page lies 16 bytes past the
// page boundary.

#include <cstdint>

namespace {

thread_local std::uint64_t touched = 0;

} // namespace

extern "C" void* TouchThreadLocal()
{
    touched = 1;
    return &touched;
}
