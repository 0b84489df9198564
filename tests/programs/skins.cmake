# The skin screen opened over the main screen through the real renderer (its icons are PNG
# textures), and the refusal of a panel name that does not exist.
add_test(NAME program.skins.skin_screen_shot
         COMMAND venom --screenshot ${CMAKE_CURRENT_BINARY_DIR}/skin_screen.png --content-dir ${PROJECT_SOURCE_DIR}/content --scene S0 --open-panel SkinPanel
                 --frames 60 --size 270x480 --save-dir ${CMAKE_CURRENT_BINARY_DIR}/skins-save)
set_tests_properties(program.skins.skin_screen_shot PROPERTIES FAIL_REGULAR_EXPRESSION "no texture|ui texture:")
add_test(NAME program.skins.unknown_panel
         COMMAND venom --screenshot ${CMAKE_CURRENT_BINARY_DIR}/nothing.png --content-dir ${PROJECT_SOURCE_DIR}/content --scene S0 --open-panel Nowhere
                 --frames 60 --size 64x64 --save-dir ${CMAKE_CURRENT_BINARY_DIR}/skins-save-unknown)
set_tests_properties(program.skins.unknown_panel PROPERTIES PASS_REGULAR_EXPRESSION "no panel named \"Nowhere\"")
