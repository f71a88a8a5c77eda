# The Windows package: one zip per architecture holding Velmoria.exe, velmoria-cli.exe and a
# short read-me, in a folder of its own. Made by the build's `package` target.
# The read-me as Notepad reads it on every Windows version: UTF-8 with a byte-order mark, and
# CRLF line ends.
set(readme ${PROJECT_SOURCE_DIR}/resources/README-Windows.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
file(READ ${readme} text)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${byte_order_mark}${text}")
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(architecture win64)
else()
  set(architecture win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Velmoria)
set(CPACK_PACKAGE_VENDOR Velmoria)
set(CPACK_PACKAGE_FILE_NAME Velmoria-${PROJECT_VERSION}-${architecture})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON) # the debugging information stays in the build
include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
include(CPack)
