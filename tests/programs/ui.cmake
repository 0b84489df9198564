# The interface preview renders the sample panel on the CPU and writes a PNG.
add_test(NAME program.uipreview COMMAND uipreview ${CMAKE_BINARY_DIR}/uipreview.png --size 270x480)
set_tests_properties(program.uipreview PROPERTIES ENVIRONMENT "VENOM_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content"
                     PASS_REGULAR_EXPRESSION "wrote .*uipreview.png")
add_test(NAME program.uipreview_bad_size COMMAND uipreview ${CMAKE_BINARY_DIR}/bad.png --size 12)
set_tests_properties(program.uipreview_bad_size PROPERTIES WILL_FAIL TRUE)
