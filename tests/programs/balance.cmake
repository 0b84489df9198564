# The balance farm end to end and the bot's gate policies it relies on:
#   gates: on Map2 (its first rows a Range gate against a Level gate, a Level gain against a
#     Speed loss, Diamonds against a Level loss) the bot that takes the worse side of every row
#     ends the level with a lower run level than the one that takes the better side, and each
#     report records its policy; a policy name the bot does not know is refused;
#   farm: one seed of two run levels per policy and a minute of the free world give the summary
#     with its figures and the four pictures;
#   chartfile: balanceplot refuses a chart whose series does not match its categories, naming
#     the file and the place.
# Included by tests/CMakeLists.txt to add the tests; run with `cmake -P` by them to check.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  if(MODE STREQUAL "gates")
    foreach(policy best worst)
      execute_process(COMMAND ${VENOM} --headless --autoplay --level 2 --levels 1 --seed 3 --gates ${policy}
                              --buy none --report ${WORK}/${policy}.json --save-dir ${WORK}/save-${policy}
                      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "--gates ${policy} exited ${rc}:\n${out}\n${err}")
      endif()
      file(READ "${WORK}/${policy}.json" report)
      string(JSON recorded GET "${report}" gates)
      string(JSON level_${policy} GET "${report}" levels 0 level)
      if(NOT recorded STREQUAL policy)
        message(FATAL_ERROR "the report of --gates ${policy} records \"${recorded}\":\n${report}")
      endif()
    endforeach()
    if(NOT level_best GREATER level_worst)
      message(FATAL_ERROR "the better sides ended at run level ${level_best}, the worse at ${level_worst}")
    endif()
    execute_process(COMMAND ${VENOM} --headless --autoplay --levels 1 --gates sideways --save-dir ${WORK}/save-bad
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(FIND "${out}${err}" "--gates" at)
    if(rc EQUAL 0 OR at LESS 0)
      message(FATAL_ERROR "--gates sideways gave exit ${rc}:\n${out}\n${err}")
    endif()
  elseif(MODE STREQUAL "farm")
    execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/balance/balance --seeds 1 --levels 2 --minutes 1 --jobs 2
                            --out ${WORK} --build ${BUILD} --content ${SOURCE}/content
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the farm exited ${rc}:\n${out}\n${err}")
    endif()
    file(READ "${WORK}/summary.json" summary)
    string(JSON won GET "${summary}" run winRate)
    string(JSON maps GET "${summary}" choice summary maps)
    string(JSON perMap LENGTH "${summary}" free perMap)
    string(JSON rows LENGTH "${summary}" course byDifficulty)
    if(maps LESS 1 OR NOT perMap EQUAL 7 OR rows LESS 1 OR won LESS 0)
      message(FATAL_ERROR "the summary lacks figures (win rate ${won}, ${maps} maps compared, ${perMap} free-world maps, "
                          "${rows} difficulties):\n${summary}")
    endif()
    foreach(picture run_curve choice course free_world)
      if(NOT EXISTS "${WORK}/${picture}.png")
        message(FATAL_ERROR "the farm drew no ${picture}.png:\n${out}")
      endif()
    endforeach()
  endif()
  return()
endif()

find_package(Python3 COMPONENTS Interpreter REQUIRED)
foreach(mode gates farm)
  add_test(NAME program.balance.${mode}
           COMMAND ${CMAKE_COMMAND} -DVENOM=$<TARGET_FILE:venom> -DMODE=${mode} -DPYTHON=${Python3_EXECUTABLE}
                   -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=$<TARGET_FILE_DIR:venom>
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/balance_${mode} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
add_test(NAME program.balance.chartfile
         COMMAND balanceplot ${PROJECT_SOURCE_DIR}/tests/tools/balance/bad_charts.json ${CMAKE_CURRENT_BINARY_DIR}
                 --font ${PROJECT_SOURCE_DIR}/content/fonts/DejaVuSans.ttf)
set_tests_properties(program.balance.chartfile PROPERTIES PASS_REGULAR_EXPRESSION
                     "bad_charts.json: /charts/0/panels/0/series/0/values: expected a list of 3 numbers")
