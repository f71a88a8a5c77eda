# What both MinGW-w64 toolchain files share; each sets `triplet` first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: no MinGW runtime DLLs to find at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# libqpdf and libjpeg for this architecture, static, as scripts/windows-libraries builds them
# from Debian's sources: the folder VELMORIA_WINDOWS_LIBRARIES names, by default the newest that
# the script left in the cache folder.
if(NOT VELMORIA_WINDOWS_LIBRARIES)
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(cache "$ENV{XDG_CACHE_HOME}")
  else()
    set(cache "$ENV{HOME}/.cache")
  endif()
  file(GLOB built LIST_DIRECTORIES true "${cache}/velmoria/${triplet}/qpdf-*")
  if(built)
    list(SORT built COMPARE NATURAL)
    list(GET built -1 newest)
    set(VELMORIA_WINDOWS_LIBRARIES "${newest}" CACHE PATH "libqpdf and libjpeg for MinGW-w64")
  endif()
endif()
if(VELMORIA_WINDOWS_LIBRARIES)
  list(APPEND CMAKE_FIND_ROOT_PATH "${VELMORIA_WINDOWS_LIBRARIES}")
endif()

# The window is built on the Win32 API itself (Debian ships no Qt for Windows); GoogleTest is
# built from the sources of Debian's googletest package with this same compiler.
set(VELMORIA_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
