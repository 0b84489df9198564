# The venom command line: --version works, a wrong value is refused with status != 0.
add_test(NAME program.version COMMAND venom --version)
set_tests_properties(program.version PROPERTIES PASS_REGULAR_EXPRESSION "venom [0-9]+\\.[0-9]+")
add_test(NAME program.bad_option_value COMMAND venom --ads sometimes)
set_tests_properties(program.bad_option_value PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.headless_frames COMMAND venom --headless --frames 10 --save-dir ${CMAKE_CURRENT_BINARY_DIR}/headless-frames-save)
# A test level beyond the content's map list is refused before any level opens.
add_test(NAME program.level_beyond_the_maps
         COMMAND venom --headless --frames 10 --level 999 --save-dir ${CMAKE_CURRENT_BINARY_DIR}/level-beyond-save)
set_tests_properties(program.level_beyond_the_maps PROPERTIES
                     PASS_REGULAR_EXPRESSION "--level 999: the content's map list \\(Config/ResourcesConfig\\) has [0-9]+ maps")
# A graphics quality that is none of auto, low and high is refused, naming the option.
add_test(NAME program.bad_quality_value COMMAND venom --quality ultra)
set_tests_properties(program.bad_quality_value PROPERTIES PASS_REGULAR_EXPRESSION "--quality: ultra not in \\{auto,low,high\\}")
