# The layering check itself (cmake/layercheck.py) on a two-folder tree: the higher folder may
# include the lower one, and the lower one's include of the higher is reported by file and line.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME program.layering.upward_include
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/layercheck.py
          ${CMAKE_CURRENT_SOURCE_DIR}/programs/layering/layers.txt ${CMAKE_CURRENT_SOURCE_DIR}/programs/layering)
set_tests_properties(program.layering.upward_include PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.layering.upward_include_message
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/layercheck.py
          ${CMAKE_CURRENT_SOURCE_DIR}/programs/layering/layers.txt ${CMAKE_CURRENT_SOURCE_DIR}/programs/layering)
set_tests_properties(program.layering.upward_include_message PROPERTIES PASS_REGULAR_EXPRESSION
  "game/low/Low.h:2: game/low/Low.h includes game/high/High.h, but game/low may use only: game/low\nlayering: 1 include")
