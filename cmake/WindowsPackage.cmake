# The Windows package: one zip per architecture holding Velmoria.exe, velmoria-cli.exe and a
# short read-me, in a folder of its own. Made by the build's `package` target.
install(FILES ${PROJECT_SOURCE_DIR}/resources/README-Windows.txt DESTINATION . RENAME README.txt)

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
