# Checks with objdump that a Windows program uses no 32-byte (AVX) vector registers: MinGW cannot
# align the stack for them, so a vector spilled there would fault.
# cmake -DOBJDUMP=... -DPROGRAM=... -P VectorCheck.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -d ${PROGRAM} OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT code)
  message(FATAL_ERROR "objdump cannot disassemble ${PROGRAM}")
endif()
string(REGEX MATCH "[^\n]*%ymm[0-9]+[^\n]*" wide "${code}")
if(wide)
  message(FATAL_ERROR "${PROGRAM} uses 32-byte vectors: ${wide}")
endif()
