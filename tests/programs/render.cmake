# The renderer, off screen: a screenshot of the demo scene checked for its colours, and the
# command line's refusals (unknown scene, bad size). Run as a script (cmake -P) it is the
# runner that checks a refusal's exit status and message.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${VENOM} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "venom ${ARGS}: exit status 0, expected a refusal")
  endif()
  if(NOT "${out}${err}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "venom ${ARGS}: the message does not say \"${EXPECT}\":\n${out}${err}")
  endif()
  return()
endif()

add_executable(render_screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/engine/render/ScreenshotCheck.cpp)
target_link_libraries(render_screenshot_check PRIVATE venom_warnings PkgConfig::STB)

set(render_shot ${CMAKE_CURRENT_BINARY_DIR}/render_test.png)
add_test(NAME program.render.screenshot
         COMMAND venom --screenshot ${render_shot} --scene RenderTest --frames 30 --size 540x960
                 --save-dir ${CMAKE_CURRENT_BINARY_DIR}/render-save)
set_tests_properties(program.render.screenshot PROPERTIES FIXTURES_SETUP render_shot)
add_test(NAME program.render.screenshot_colours COMMAND render_screenshot_check ${render_shot} 540 960)
set_tests_properties(program.render.screenshot_colours PROPERTIES FIXTURES_REQUIRED render_shot)

add_test(NAME program.render.headless_scene COMMAND venom --headless --frames 20 --scene RenderTest
         --save-dir ${CMAKE_CURRENT_BINARY_DIR}/render-save)

# The interface sample through the real renderer, portrait and landscape (fitted).
foreach(size 540x960 960x540)
  add_test(NAME program.render.ui_sample_${size}
           COMMAND venom --screenshot ${CMAKE_CURRENT_BINARY_DIR}/ui_sample_${size}.png --scene UiSample
                   --frames 5 --size ${size} --save-dir ${CMAKE_CURRENT_BINARY_DIR}/render-save-${size})
  set_tests_properties(program.render.ui_sample_${size} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[error\\]")
endforeach()

function(venom_refusal name expect)
  string(REPLACE ";" "\\;" args "${ARGN}")
  add_test(NAME program.render.${name}
           COMMAND ${CMAKE_COMMAND} -DVENOM=$<TARGET_FILE:venom> "-DARGS=${ARGN}" "-DEXPECT=${expect}"
                   -P ${CMAKE_CURRENT_LIST_FILE})
endfunction()
venom_refusal(unknown_scene "unknown scene \"Nowhere\"" --screenshot x.png --scene Nowhere --frames 1 --size 64x64)
venom_refusal(unknown_scene_headless "unknown scene" --headless --frames 1 --scene Nowhere)
venom_refusal(size_not_numbers "expected WIDTHxHEIGHT" --screenshot x.png --scene RenderTest --size abc)
venom_refusal(size_zero "between 16 and 8192" --screenshot x.png --scene RenderTest --size 0x0)
