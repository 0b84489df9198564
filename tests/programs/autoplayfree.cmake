# The free-world bot end to end: two minutes of game time played headless from an empty save
# folder, entered from the run level the boot opens; the report has one entry per minute,
# people eaten by the second (their diamonds may already be spent on upgrades), on map 0; the
# same seed gives a byte-identical report.
# Included by tests/CMakeLists.txt to add the test; run with `cmake -P` by it to check.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  foreach(run a b)
    execute_process(COMMAND ${VENOM} --headless --autoplay-free --minutes 2 --seed 3 --report ${WORK}/free_${run}.json
                            --save-dir ${WORK}/save-${run}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "autoplay-free run ${run} exited ${rc}:\n${out}\n${err}")
    endif()
  endforeach()
  file(READ "${WORK}/free_a.json" a)
  file(READ "${WORK}/free_b.json" b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "two runs with seed 3 gave different reports:\n${a}\n---\n${b}")
  endif()
  string(JSON entered GET "${a}" entered)
  string(JSON count LENGTH "${a}" minutes)
  if(NOT entered OR NOT count EQUAL 2)
    message(FATAL_ERROR "expected the free world entered and 2 minutes in the report:\n${a}")
  endif()
  foreach(i 0 1)
    math(EXPR number "${i} + 1")
    string(JSON minute GET "${a}" minutes ${i} minute)
    string(JSON map GET "${a}" minutes ${i} map)
    if(NOT minute EQUAL number OR NOT map EQUAL 0)
      message(FATAL_ERROR "minute entry ${i}: minute ${minute}, map ${map}:\n${a}")
    endif()
    foreach(key eaten diamonds money unlocked)
      string(JSON type TYPE "${a}" minutes ${i} ${key})
      if(NOT type STREQUAL "NUMBER")
        message(FATAL_ERROR "minute ${number}: ${key} is ${type}, not a number:\n${a}")
      endif()
    endforeach()
  endforeach()
  string(JSON eaten GET "${a}" minutes 1 eaten)
  if(eaten LESS 4)
    message(FATAL_ERROR "after two minutes only ${eaten} eaten:\n${a}")
  endif()
  return()
endif()

add_test(NAME program.autoplayfree
         COMMAND ${CMAKE_COMMAND} -DVENOM=$<TARGET_FILE:venom> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autoplayfree
                 -P ${CMAKE_CURRENT_LIST_FILE})
