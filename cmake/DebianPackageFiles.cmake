# Run by CPack while it stages the Debian package: adds what only a Debian package holds.
set(usr "$ENV{DESTDIR}${CPACK_PACKAGING_INSTALL_PREFIX}")

# The changelog, compressed as Debian wants it. Its date is SOURCE_DATE_EPOCH's when that is set,
# so that the package can be made again byte for byte.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog "${usr}/${CPACK_VELMORIA_DOCDIR}/changelog.Debian")
file(WRITE ${changelog}
     "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) "
     "unstable; urgency=medium\n\n"
     "  * Velmoria ${CPACK_PACKAGE_VERSION}.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
execute_process(COMMAND gzip -9nf ${changelog} COMMAND_ERROR_IS_FATAL ANY)

# lintian's tags that do not apply to a package made outside Debian's archive.
file(WRITE "${usr}/share/lintian/overrides/${CPACK_PACKAGE_NAME}"
     "# Not uploaded to Debian: there is no request for packaging that this package would close.\n"
     "${CPACK_PACKAGE_NAME}: initial-upload-closes-no-bugs\n")
