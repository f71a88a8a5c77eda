# Cross-builds Velmoria.exe, velmoria-cli and the tests for 64-bit Windows with Debian's
# MinGW-w64; Wine runs what it builds. Use:
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# ctest and test discovery run the programs through Wine's 64-bit loader. Debian's `wine` takes
# its 32-bit loader wherever wine32 is installed, which starts a 64-bit program through start.exe
# as a process of its own: a signal to the process that a test started would miss the program.
find_program(VELMORIA_WINE64 NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORIA_WINE64})
