# Cross-builds Velmoria.exe, velmoria-cli and the tests for 32-bit Windows with Debian's
# MinGW-w64; Wine runs what it builds. Use:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# ctest and test discovery run the programs through Wine, which runs 32-bit programs where
# Debian's wine32:i386 is installed (scripts/setup --windows) and the kernel runs 32-bit code.
# On a machine without either, -DCMAKE_CROSSCOMPILING_EMULATOR= (empty) builds the tests without
# running them; only the checks that need no Windows are then left to ctest.
if(NOT DEFINED CACHE{CMAKE_CROSSCOMPILING_EMULATOR})
  find_program(VELMORIA_WINE NAMES wine REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORIA_WINE})
endif()
