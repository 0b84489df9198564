# The autoplay bot end to end: three run levels played headless from an empty save folder,
# each to its end (won, or lost at an end block), with a report naming each level's map,
# result and the highest end row broken; the same seed gives a
# byte-identical report; a report path that cannot be written is refused with a clear error.
# Included by tests/CMakeLists.txt to add the tests; run with `cmake -P` by them to check.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  if(MODE STREQUAL "levels")
    foreach(run a b)
      execute_process(COMMAND ${VENOM} --headless --autoplay --levels 3 --seed 1 --report ${WORK}/autoplay_${run}.json
                              --save-dir ${WORK}/autoplay-save-${run}
                      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "autoplay run ${run} exited ${rc}:\n${out}\n${err}")
      endif()
    endforeach()
    file(READ "${WORK}/autoplay_a.json" a)
    file(READ "${WORK}/autoplay_b.json" b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "two runs with seed 1 gave different reports:\n${a}\n---\n${b}")
    endif()
    string(JSON count LENGTH "${a}" levels)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "expected 3 levels in the report, got ${count}:\n${a}")
    endif()
    foreach(i 0 1 2)
      math(EXPR number "${i} + 1")
      string(JSON got GET "${a}" levels ${i} number)
      string(JSON map GET "${a}" levels ${i} map)
      string(JSON scene GET "${a}" levels ${i} scene)
      string(JSON result GET "${a}" levels ${i} result)
      string(JSON seconds GET "${a}" levels ${i} seconds)
      string(JSON row TYPE "${a}" levels ${i} endRow)
      string(JSON rowValue GET "${a}" levels ${i} endRow)
      if(NOT got EQUAL number OR NOT map STREQUAL "Map${number}" OR NOT scene STREQUAL "S1"
         OR NOT (result STREQUAL "won" OR result STREQUAL "lost") OR seconds LESS_EQUAL 0
         OR NOT row STREQUAL "NUMBER" OR rowValue LESS 1)
        message(FATAL_ERROR "level ${number}: number ${got}, map ${map}, scene ${scene}, result ${result}, "
                            "${seconds} s, endRow ${row}:\n${a}")
      endif()
      foreach(key level speed range moneyBefore moneyAfter)
        string(JSON type TYPE "${a}" levels ${i} ${key})
        if(NOT type STREQUAL "NUMBER")
          message(FATAL_ERROR "level ${number}: ${key} is ${type}, not a number:\n${a}")
        endif()
      endforeach()
    endforeach()
    # The bot goes through the level-end screens: the first level's plain payout is paid
    # between its end and the second level's start.
    string(JSON ended GET "${a}" levels 0 moneyAfter)
    string(JSON next GET "${a}" levels 1 moneyBefore)
    if(NOT next GREATER ended)
      message(FATAL_ERROR "level 1 paid nothing (money ${ended} at its end, ${next} at the next start):\n${a}")
    endif()
  elseif(MODE STREQUAL "badreport")
    execute_process(COMMAND ${VENOM} --headless --autoplay --levels 1 --report ${WORK}/no/such/folder/r.json
                            --save-dir ${WORK}/save
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(FIND "${err}" "cannot write the report" at)
    if(rc EQUAL 0 OR at LESS 0)
      message(FATAL_ERROR "an unwritable report path gave exit ${rc}:\n${out}\n${err}")
    endif()
  endif()
  return()
endif()

foreach(mode levels badreport)
  add_test(NAME program.autoplay.${mode}
           COMMAND ${CMAKE_COMMAND} -DVENOM=$<TARGET_FILE:venom> -DMODE=${mode}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autoplay_${mode} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
