# velmoria_install_manual_page(PAGE [LANGUAGE CODE]): installs a manual page with the project's
# version filled in (@PROJECT_VERSION@), compressed as Debian wants manual pages. A translated
# page (NAME.CODE.1) is installed under the language's folder by the English page's name.
function(velmoria_install_manual_page page)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" LANGUAGE "")
  find_program(VELMORIA_GZIP gzip REQUIRED)
  get_filename_component(name ${page} NAME)
  set(folder ${CMAKE_CURRENT_BINARY_DIR})
  set(destination ${CMAKE_INSTALL_MANDIR}/man1)
  if(arg_LANGUAGE)
    string(REPLACE ".${arg_LANGUAGE}." "." name ${name})
    set(folder ${folder}/${arg_LANGUAGE})
    set(destination ${CMAKE_INSTALL_MANDIR}/${arg_LANGUAGE}/man1)
  endif()
  configure_file(${page} ${folder}/${name} @ONLY)
  execute_process(COMMAND ${VELMORIA_GZIP} -9nf ${name} WORKING_DIRECTORY ${folder}
                  COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${folder}/${name}.gz DESTINATION ${destination})
endfunction()
