# The content checker passes over the shipped content, and fails on a folder with a bad file.
add_test(NAME program.contentcheck COMMAND contentcheck ${PROJECT_SOURCE_DIR}/content)
set_tests_properties(program.contentcheck PROPERTIES PASS_REGULAR_EXPRESSION "contentcheck: [0-9]+ files, 0 problems")
add_test(NAME program.contentcheck_bad_content COMMAND contentcheck ${PROJECT_SOURCE_DIR}/tests/engine/assets/bad_content)
set_tests_properties(program.contentcheck_bad_content PROPERTIES WILL_FAIL TRUE)
# One fault of each kind the game would meet in play is named (tests/programs/contentcheck/damaged.sh).
add_test(NAME program.contentcheck_names_each_fault
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/contentcheck/damaged.sh $<TARGET_FILE:contentcheck>
          ${PROJECT_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR}/contentcheck-damaged)
