# The Debian package, made by CPack from the install rules, so that the version and the list of
# files come from the build alone: `cpack -G DEB` in a build folder (or the `package` target).
# `cmake --install` installs the same files but two that only a package has (DebianPackageFiles).

# The documentation goes under the package's lower-case name, as Debian wants it (GNUInstallDirs'
# DOCDIR would be DATAROOTDIR/doc/Velmoria).
set(VELMORIA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmoria)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/resources/copyright
        DESTINATION ${VELMORIA_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmoria)
set(CPACK_PACKAGE_VENDOR Velmoria)
set(VELMORIA_PACKAGE_CONTACT "Velmoria developers <velmoria@example.org>"
    CACHE STRING "The packages' maintainer, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT ${VELMORIA_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION [[
Velmoria marks a PDF for right-to-left page progression, the reading order
of Japanese books and comics. Its window (velmoria, in Japanese) and its
command-line tool (velmoria-cli) copy a file byte for byte and insert
/PageDirection/R2L right after every inline viewer-preferences dictionary
opening.

velmoria-cli --standard instead appends a revision that sets the standard
entry /Direction /R2L, in any PDF.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # velmoria_1.0.0-1_amd64.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # Depends from dpkg-shlibdeps
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# What only the package holds: its changelog and lintian's overrides.
set(CPACK_VELMORIA_DOCDIR ${VELMORIA_DOCDIR})
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPackageFiles.cmake)

include(CPack)
