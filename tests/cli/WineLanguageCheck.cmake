# velmoria-cli.exe in the user's display language, which Wine takes from the Unix locale:
# Japanese under a Japanese locale (made by localedef into the work folder, through LOCPATH),
# English under C.UTF-8.
# cmake -DCLI=... -DEMULATOR=... -DLOCALEDEF=... -DWORK=folder -P WineLanguageCheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${LOCALEDEF} -i ja_JP -f UTF-8 "${WORK}/ja_JP.UTF-8"
                COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${WORK}/in.pdf" "<</ViewerPreferences<<>>>>")

set(ja_environment LOCPATH=${WORK} LANG=ja_JP.UTF-8)
string(CONCAT ja_usage "velmoria-cli: 不明なオプション '-x'\n"
       "詳しくは 'velmoria-cli --help' を実行してください。\n")
string(CONCAT ja_report "velmoria-cli: in.pdf -> out.pdf: 1 箇所に挿入\n"
       "velmoria-cli: ファイル no/out.pdf を作成できません. (パスが見つかりません)\n")
set(en_environment LANG=C.UTF-8)
string(CONCAT en_usage "velmoria-cli: unknown option '-x'\n"
       "Try 'velmoria-cli --help' for more information.\n")
string(CONCAT en_report "velmoria-cli: in.pdf -> out.pdf: 1 insertion\n"
       "velmoria-cli: cannot create no/out.pdf. (Path not found)\n")
foreach(language ja en)
  set(run ${CMAKE_COMMAND} -E env LC_ALL= LC_MESSAGES= LANGUAGE= ${${language}_environment}
          ${EMULATOR} ${CLI})
  execute_process(COMMAND ${run} -x WORKING_DIRECTORY "${WORK}" ERROR_VARIABLE usage)
  execute_process(COMMAND ${run} in.pdf out.pdf WORKING_DIRECTORY "${WORK}" ERROR_VARIABLE report)
  # The system's reason, in the same language.
  execute_process(COMMAND ${run} in.pdf no/out.pdf WORKING_DIRECTORY "${WORK}" ERROR_VARIABLE failure)
  string(APPEND report "${failure}")
  if(NOT usage STREQUAL "${${language}_usage}" OR NOT report STREQUAL "${${language}_report}")
    message(FATAL_ERROR "${language}: unexpected messages:\n${usage}${report}")
  endif()
endforeach()
