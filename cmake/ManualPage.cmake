# velmoria_install_manual_page(PAGE): installs a manual page with the project's version filled in
# (@PROJECT_VERSION@), compressed as Debian wants manual pages.
function(velmoria_install_manual_page page)
  find_program(VELMORIA_GZIP gzip REQUIRED)
  get_filename_component(name ${page} NAME)
  configure_file(${page} ${name} @ONLY)
  execute_process(COMMAND ${VELMORIA_GZIP} -9nf ${name}
                  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
