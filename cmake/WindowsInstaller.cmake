# The Windows installer beside the zip: CPack's NSIS generator with a script of the project's own
# (installer/NSIS.template.in), which installs for the current user without administrator rights.
# Needs makensis (Debian's nsis). Made by the build's `package` target, with the zip.
list(APPEND CPACK_GENERATOR NSIS)
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/installer) # where CPack finds the script
set(CPACK_VELMORIA_ARCHITECTURE ${architecture})
set(CPACK_VELMORIA_ICON ${PROJECT_SOURCE_DIR}/resources/Project1.ico)
