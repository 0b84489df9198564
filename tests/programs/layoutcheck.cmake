# The layout check: every panel and scene at four shapes, no fault outside the reviewed allow
# list (tools/layoutcheck/allowed.tsv), and no line of that list left matching nothing.
add_test(NAME program.layoutcheck
         COMMAND layoutcheck --content-dir ${PROJECT_SOURCE_DIR}/content --shipped-dir ${CMAKE_BINARY_DIR}/StreamingAssets
                 --allow ${PROJECT_SOURCE_DIR}/tools/layoutcheck/allowed.tsv --table ${CMAKE_BINARY_DIR}/layoutcheck.md)
set_tests_properties(program.layoutcheck PROPERTIES PASS_REGULAR_EXPRESSION "\n0 faults not allowed"
                     FAIL_REGULAR_EXPRESSION "no longer occurs")
# An allow line with no reason is refused with its place.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/layoutcheck_no_reason.tsv "*\t*\toverlap\ta\tb\t\n")
add_test(NAME program.layoutcheck_needs_a_reason
         COMMAND layoutcheck --allow ${CMAKE_CURRENT_BINARY_DIR}/layoutcheck_no_reason.tsv --shapes 540x960)
set_tests_properties(program.layoutcheck_needs_a_reason PROPERTIES PASS_REGULAR_EXPRESSION "layoutcheck_no_reason.tsv:1: an allowed fault needs its reason")

# The check's rules on small interface trees.
add_executable(layoutprobe_tests ${CMAKE_CURRENT_SOURCE_DIR}/tools/layoutcheck/LayoutProbeTest.cpp)
target_link_libraries(layoutprobe_tests PRIVATE venom_layoutprobe GTest::gtest GTest::gtest_main)
gtest_discover_tests(layoutprobe_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VENOM_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
