# The game against a hostile environment: save-folder lock, signals, report and option
# checks, a relative shipped folder, broken content (tests/programs/hardening/run.sh).
add_test(NAME program.hardening
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/programs/hardening/run.sh $<TARGET_FILE:venom> ${PROJECT_SOURCE_DIR}/content
          ${CMAKE_BINARY_DIR}/StreamingAssets ${CMAKE_CURRENT_BINARY_DIR}/hardening)
set_tests_properties(program.hardening PROPERTIES TIMEOUT 120)
