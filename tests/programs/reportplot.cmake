# The report plotter draws a small report (won, lost and boss levels, upgrades bought) and
# refuses a report with a level that lacks a number, naming the file and the place.
set(reportplot_fixtures ${PROJECT_SOURCE_DIR}/tests/tools/reportplot)
add_test(NAME program.reportplot
         COMMAND reportplot ${reportplot_fixtures}/report.json ${CMAKE_CURRENT_BINARY_DIR}/reportplot.png
                 --font ${PROJECT_SOURCE_DIR}/content/fonts/DejaVuSans.ttf)
set_tests_properties(program.reportplot PROPERTIES PASS_REGULAR_EXPRESSION "reportplot: wrote .*reportplot.png \\(1200x760, 4 levels\\)")
add_test(NAME program.reportplot.bad_report
         COMMAND reportplot ${reportplot_fixtures}/bad_report.json ${CMAKE_CURRENT_BINARY_DIR}/reportplot_bad.png
                 --font ${PROJECT_SOURCE_DIR}/content/fonts/DejaVuSans.ttf)
set_tests_properties(program.reportplot.bad_report PROPERTIES
                     PASS_REGULAR_EXPRESSION "bad_report.json: /levels/2/moneyAfter: expected a number")
# Without --font, from a folder that is not the repository's root, the font comes from the
# content folder found from the program's own place.
add_test(NAME program.reportplot.own_font
         COMMAND reportplot ${reportplot_fixtures}/report.json ${CMAKE_CURRENT_BINARY_DIR}/reportplot_own_font.png
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(program.reportplot.own_font PROPERTIES ENVIRONMENT "VENOM_CONTENT_DIR="
                     PASS_REGULAR_EXPRESSION "reportplot: wrote .*reportplot_own_font.png")
