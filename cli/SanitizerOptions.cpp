// AddressSanitizer's defaults for velmoria-cli in a sanitizer build (-DVELMORIA_SANITIZE=ON).
//
// The runtime's __tls_get_addr interceptor records the thread-local blocks of the libraries
// loaded at run time (the standard mode's module and what libqpdf brings), and it guesses: a
// block that malloc happened to place 16 bytes past a page boundary is taken for one of a C
// library older than 2.25, and the allocator's own header before it is read as the block's place
// and size, a range that is not memory. Where malloc puts the block changes with what ran before
// it, so a rare run records such a range, and a leak check that scans it kills its own tracer
// ("Tracer caught signal 11") after a run that succeeded. Without the interceptor nothing is
// guessed, and the leak check does without those blocks, as it did at exit in every run looked
// at here. The window needs no such default: it links libqpdf at its start, which puts those
// blocks in the static thread-local area that the interceptor tells apart.

extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
