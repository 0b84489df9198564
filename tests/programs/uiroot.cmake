# The interface preview renders each game panel from the shipped templates.
foreach(panel LoadPanel SettingPanel DebugPanel RewardedVideoPanel AdDebugPanel MainPanel UI/Tips/LevelTip SkinPanel NewSkinPanel NewColorPanel NewHandPanel NewHatPanel UI/Widgets/SkinRoot FristFinishPanel NextFinishPanel UpChangePanel UpDoorPanel AddYearPanel NewLevelPanel CapacityPanel)
  string(REPLACE "/" "_" shot ${panel})
  add_test(NAME program.uipreview.panel.${shot} COMMAND uipreview ${CMAKE_BINARY_DIR}/panel_${shot}.png --size 270x480 --panel ${panel})
  set_tests_properties(program.uipreview.panel.${shot} PROPERTIES ENVIRONMENT "VENOM_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content"
                       PASS_REGULAR_EXPRESSION "wrote .*panel_${shot}.png" FAIL_REGULAR_EXPRESSION "\\[error\\]")
endforeach()
add_test(NAME program.uipreview.panel_unknown COMMAND uipreview ${CMAKE_BINARY_DIR}/none.png --panel NoSuchPanel)
set_tests_properties(program.uipreview.panel_unknown PROPERTIES ENVIRONMENT "VENOM_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content"
                     WILL_FAIL TRUE)
