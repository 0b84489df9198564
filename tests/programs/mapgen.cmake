# The map generator: maps across the difficulties pass the map checker, the same seed gives
# the same file, the bot wins a low-difficulty map, and a wrong difficulty is refused
# naming the option.
# Included by tests/CMakeLists.txt to add the tests; run with `cmake -P` by them to check.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  function(generate seed difficulty out)
    execute_process(COMMAND ${MAPGEN} --seed ${seed} --difficulty ${difficulty} ${out} ${ARGN}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "mapgen --seed ${seed} --difficulty ${difficulty} exited ${rc}:\n${o}\n${e}")
    endif()
  endfunction()
  if(MODE STREQUAL "check")
    set(files)
    foreach(difficulty 1 3 5 7 10)
      foreach(seed 1 2 3)
        generate(${seed} ${difficulty} ${WORK}/Gen${difficulty}_${seed}.json)
        list(APPEND files ${WORK}/Gen${difficulty}_${seed}.json)
      endforeach()
    endforeach()
    execute_process(COMMAND ${MAPCHECK} ${CONTENT} ${files} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "generated maps fail the checker:\n${o}\n${e}")
    endif()
    # Across the curve the generator uses every kind of element it knows, not only the gates.
    set(all "")
    foreach(f ${files})
      file(READ ${f} m)
      string(APPEND all "${m}")
    endforeach()
    foreach(element Course/DNAMachine Course/DNAItem Course/TowerTrap Course/BoxTrap Course/FastBelt
                    Course/SlowBelt Course/Bomb Course/Diamond Course/HatItem Course/JumpPad Course/Enemy
                    RewardArea)
      string(FIND "${all}" "\"${element}\"" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "none of the fifteen generated maps holds ${element}")
      endif()
    endforeach()
    generate(2 7 ${WORK}/again.json --name Gen7_2)
    file(READ ${WORK}/Gen7_2.json a)
    file(READ ${WORK}/again.json b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "seed 2, difficulty 7 gave two different maps")
    endif()
    # The curve: a harder map holds more course elements than the easiest.
    string(JSON hard LENGTH "${a}" children 1 children)
    file(READ ${WORK}/Gen1_2.json first)
    string(JSON low LENGTH "${first}" children 1 children)
    if(NOT hard GREATER low)
      message(FATAL_ERROR "difficulty 7 has ${hard} course elements, difficulty 1 has ${low}")
    endif()
  elseif(MODE STREQUAL "play")
    # A copy of the content whose first map is a generated difficulty-1 map.
    file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
    generate(4 1 ${WORK}/content/resources/Map/Map1.json --name Generated)
    execute_process(COMMAND ${VENOM} --headless --autoplay --level 1 --levels 1 --buy none --seed 1
                            --report ${WORK}/r.json --content-dir ${WORK}/content --save-dir ${WORK}/save
                    RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "autoplay on the generated map exited ${rc}:\n${o}\n${e}")
    endif()
    file(READ ${WORK}/r.json r)
    string(JSON map GET "${r}" levels 0 map)
    string(JSON result GET "${r}" levels 0 result)
    if(NOT map STREQUAL "Generated" OR NOT result STREQUAL "won")
      message(FATAL_ERROR "the bot played ${map} and ${result}:\n${r}")
    endif()
  endif()
  return()
endif()

foreach(mode check play)
  add_test(NAME program.mapgen.${mode}
           COMMAND ${CMAKE_COMMAND} -DMAPGEN=$<TARGET_FILE:mapgen> -DMAPCHECK=$<TARGET_FILE:mapcheck>
                   -DVENOM=$<TARGET_FILE:venom> -DCONTENT=${PROJECT_SOURCE_DIR}/content -DMODE=${mode}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/mapgen_${mode} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
add_test(NAME program.mapgen.bad_difficulty COMMAND mapgen --seed 1 --difficulty 11 out.json)
set_tests_properties(program.mapgen.bad_difficulty PROPERTIES PASS_REGULAR_EXPRESSION "--difficulty takes 1 to 10 \\(got '11'\\)")
