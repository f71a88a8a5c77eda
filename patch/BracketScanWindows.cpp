#include "patch/BracketPaths.h"

// Windows builds take SSE2 at most: MinGW cannot align the stack for 32-byte vectors, and nothing
// in the language keeps the compiler from spilling one there (bench/README.md compares the two).
BracketPaths::TFind BracketPaths::Avx2Find() { return nullptr; }
