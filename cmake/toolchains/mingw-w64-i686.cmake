# Cross-builds Velmoria.exe, velmoria-cli and the tests for 32-bit Windows with Debian's
# MinGW-w64. This machine's kernel runs no 32-bit programs, so they are compiled, not run. Use:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
