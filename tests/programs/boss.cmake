# The boss level end to end: from an empty save folder the bot plays seven run levels, the
# sixth being the boss level (scene and map "Boss"), each to its end, and the game exits 0.
# Included by tests/CMakeLists.txt to add the test; run with `cmake -P` by it to check.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  execute_process(COMMAND ${VENOM} --headless --autoplay --levels 7 --seed 3 --report ${WORK}/report.json
                          --save-dir ${WORK}/save
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "seven levels exited ${rc}:\n${out}\n${err}")
  endif()
  file(READ "${WORK}/report.json" report)
  string(JSON count LENGTH "${report}" levels)
  if(NOT count EQUAL 7)
    message(FATAL_ERROR "expected 7 levels in the report, got ${count}:\n${report}")
  endif()
  foreach(i 0 1 2 3 4 5 6)
    string(JSON scene GET "${report}" levels ${i} scene)
    string(JSON map GET "${report}" levels ${i} map)
    string(JSON result GET "${report}" levels ${i} result)
    if(i EQUAL 5)
      set(want "Boss")
    else()
      set(want "S1")
    endif()
    if(NOT scene STREQUAL want OR (i EQUAL 5 AND NOT map STREQUAL "Boss")
       OR NOT (result STREQUAL "won" OR result STREQUAL "lost"))
      message(FATAL_ERROR "level ${i} (0-based): scene ${scene}, map ${map}, result ${result}:\n${report}")
    endif()
  endforeach()
  return()
endif()

add_test(NAME program.boss.sevenlevels
         COMMAND ${CMAKE_COMMAND} -DVENOM=$<TARGET_FILE:venom> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/boss_levels
                 -P ${CMAKE_CURRENT_LIST_FILE})
