# Checks with readelf that a program needs no libqpdf: the insertion mode must not load it, nor
# the crypto libraries beneath it, which more than double its memory.
# cmake -DREADELF=... -DPROGRAM=... -P NeededCheck.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]+" needed "${dump}")
if(NOT needed)
  message(FATAL_ERROR "no needed libraries found in ${PROGRAM}")
endif()
foreach(line IN LISTS needed)
  if(line MATCHES "qpdf|gnutls|crypto")
    message(FATAL_ERROR "${PROGRAM} needs ${line}")
  endif()
  message(STATUS "${line}")
endforeach()
