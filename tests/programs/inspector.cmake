# The developer inspector through the real renderer: opened at start on an object of the
# demo scene, it draws over the picture; --inspect needs --dev.
add_test(NAME program.inspector.screenshot
         COMMAND venom --screenshot ${CMAKE_CURRENT_BINARY_DIR}/inspector.png --scene RenderTest --frames 10
                 --size 540x960 --dev --inspect "" --save-dir ${CMAKE_CURRENT_BINARY_DIR}/inspector-save)
add_test(NAME program.inspector.needs_dev COMMAND venom --screenshot ${CMAKE_CURRENT_BINARY_DIR}/no.png --inspect "")
set_tests_properties(program.inspector.needs_dev PROPERTIES PASS_REGULAR_EXPRESSION "--inspect opens the developer inspector: add --dev")
