# velmoria-cli end to end on a small PDF with an inline viewer-preferences dictionary, through
# the emulator when cross-built: the output must hold the insertion, and every other byte.
# cmake -DCLI=... [-DEMULATOR=...] -DWORK=folder -P CliCheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(pdf "%PDF-1.4\n1 0 obj\n<</Type/Catalog/Pages 2 0 R/ViewerPreferences<</FitWindow true>>>>\nendobj\n%%EOF\n")
string(REPLACE "<</FitWindow" "<</PageDirection/R2L/FitWindow" expected "${pdf}")
file(WRITE "${WORK}/本.pdf" "${pdf}")

execute_process(COMMAND ${EMULATOR} "${CLI}" "本.pdf" "本-rtl.pdf" WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "velmoria-cli failed (${status}): ${err}")
endif()
file(READ "${WORK}/本-rtl.pdf" output)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "unexpected output:\n${output}")
endif()

execute_process(COMMAND ${EMULATOR} "${CLI}" "本.pdf" "本.pdf" WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
file(READ "${WORK}/本.pdf" input)
if(NOT status EQUAL 1 OR NOT input STREQUAL pdf OR NOT err MATCHES "cannot create")
  message(FATAL_ERROR "an output naming its input was not refused (${status}): ${err}")
endif()

# Standard input that is the output file itself: refused before the output is emptied.
execute_process(COMMAND ${EMULATOR} "${CLI}" - "本.pdf" WORKING_DIRECTORY "${WORK}"
                INPUT_FILE "${WORK}/本.pdf" RESULT_VARIABLE status ERROR_VARIABLE err)
file(READ "${WORK}/本.pdf" input)
if(NOT status EQUAL 1 OR NOT input STREQUAL pdf OR NOT err MATCHES "the same file as the input")
  message(FATAL_ERROR "a standard input that is the output was not refused (${status}): ${err}")
endif()

# Typed in cmd.exe, which leaves patterns to the program: every PDF of the folder into rtl.
if(EMULATOR)
  file(MAKE_DIRECTORY "${WORK}/rtl")
  string(REPLACE "/" "\\" program "Z:${CLI}") # Wine's drive Z: is the root folder
  execute_process(COMMAND ${EMULATOR} cmd /c "${program} -o rtl *.pdf" WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  file(GLOB written RELATIVE "${WORK}/rtl" "${WORK}/rtl/*")
  set(output "")
  if(EXISTS "${WORK}/rtl/本.pdf")
    file(READ "${WORK}/rtl/本.pdf" output)
  endif()
  if(NOT status EQUAL 0 OR NOT written STREQUAL "本-rtl.pdf;本.pdf" OR NOT output STREQUAL expected)
    message(FATAL_ERROR "-o rtl *.pdf in cmd.exe (${status}, ${written}): ${err}")
  endif()
endif()

# A batch whose two outputs are one file under names that differ in letter case, on a file system
# that ignores case (Wine's, as Windows'): the later is caught by the file's identity and skipped,
# and the earlier file's output is kept.
if(EMULATOR)
  file(MAKE_DIRECTORY "${WORK}/a" "${WORK}/b" "${WORK}/out")
  string(REPLACE "<</FitWindow" "<</HideToolbar true/FitWindow" second "${pdf}")
  file(WRITE "${WORK}/a/Vol1.pdf" "${pdf}")
  file(WRITE "${WORK}/b/VOL1.pdf" "${second}")
  execute_process(COMMAND ${EMULATOR} "${CLI}" -o out "a\\Vol1.pdf" "b\\VOL1.pdf"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status ERROR_VARIABLE err)
  file(GLOB written RELATIVE "${WORK}/out" "${WORK}/out/*")
  set(output "")
  if(EXISTS "${WORK}/out/Vol1.pdf")
    file(READ "${WORK}/out/Vol1.pdf" output)
  endif()
  if(NOT status EQUAL 1 OR NOT written STREQUAL "Vol1.pdf" OR NOT output STREQUAL expected
     OR NOT err MATCHES "VOL1.pdf: skipped, since [^\n]*VOL1.pdf was written from an earlier file")
    message(FATAL_ERROR "-o out with a pair of names in two letter cases (${status}, ${written}): "
                        "${err}")
  endif()
endif()

# Builds without libqpdf say plainly that the standard mode is missing, and write nothing.
if(NOT STANDARD)
  execute_process(COMMAND ${EMULATOR} "${CLI}" --standard "本.pdf" "本-std.pdf"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "--standard is not available in this build"
     OR EXISTS "${WORK}/本-std.pdf")
    message(FATAL_ERROR "--standard without libqpdf (${status}): ${err}")
  endif()
  # --help works in every build, with any other option.
  execute_process(COMMAND ${EMULATOR} "${CLI}" --standard --help WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^Usage: ")
    message(FATAL_ERROR "--standard --help without libqpdf (${status}): ${err}")
  endif()
endif()
