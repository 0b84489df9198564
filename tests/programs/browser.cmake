# The browser build in headless Chromium (web/browser_test.py): boot, the bot's report against
# the desktop program's, saves across reloads, touch, sound, a hidden page, the free world.
# scripts/test builds the page first (web/build, into VENOM_WEB_BUILD).
set(VENOM_WEB_BUILD ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "the browser build the browser test loads")
add_test(NAME program.browser
         COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/browser_test.py --page ${VENOM_WEB_BUILD}/page
                 --venom $<TARGET_FILE:venom> --content ${PROJECT_SOURCE_DIR}/content
                 --figures ${CMAKE_CURRENT_BINARY_DIR}/browser-figures.json)
# SwiftShader draws on the CPU: give it two of them and time.
set_tests_properties(program.browser PROPERTIES TIMEOUT 900 PROCESSORS 2)
