# The map checker passes the shipped maps (every map of the map list and every file under
# Map/), and names the element and the problem of each broken fixture map (a row of the
# course offering the same on two sides, or nothing at stake, among them).
add_test(NAME program.mapcheck COMMAND mapcheck ${PROJECT_SOURCE_DIR}/content)
set_tests_properties(program.mapcheck PROPERTIES PASS_REGULAR_EXPRESSION "mapcheck: [0-9]+ maps, 0 problems")

set(mapcheck_fixtures ${PROJECT_SOURCE_DIR}/tests/tools/mapcheck)
# fixture | what the checker must print for it
set(mapcheck_cases
    "good|mapcheck: 1 maps, 0 problems"
    "does_not_load|does not load: .*missing nested prefab 'Course/NoSuchGate'"
    "no_track|no track"
    "off_track|Course/Gate: gate at x 0, z 70 is off the track"
    "outside_width|Course/Gate: gate at x -3.2, z 12 sticks out of the track's width"
    "floating|Course/Gate: gate .* does not stand on the track"
    "overlap|Course/Rival: rival overlaps gate Course/Gate"
    "patrol_overlap|Course/Side: gate overlaps enemy \\(on its way\\) Course/Enemy"
    "person_walks_off|Course/Person: person at x 2.5, z 15 leaves the track's width on its way"
    "pair_unreachable|Course/Pair/LeftDoor: gate of a side-by-side row cannot be reached"
    "pair_apart|Course/Pair/RightDoor: gate at z 9 does not stand side by side with Course/Pair/LeftDoor"
    "unknown_kind|Course/Crate: has a collider but is of no kind the checker knows"
    "no_change|no change trigger"
    "no_end_area|no end area"
    "no_win|no win trigger"
    "change_after_end|Change: the change trigger at z 34 is not before the end area"
    "row_equal_sides|Course/Right: the row at z 9 offers the same on two sides \\(gate Level 30, as Course/Left\\): no choice"
    "row_nothing_at_stake|Course/Fast: the row at z 9 puts nothing at stake on any side: no choice")
foreach(case IN LISTS mapcheck_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  add_test(NAME program.mapcheck.${name} COMMAND mapcheck ${PROJECT_SOURCE_DIR}/content ${mapcheck_fixtures}/${name}.json)
  set_tests_properties(program.mapcheck.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endforeach()
# A broken map fails the run (the fixtures above pass on their message alone).
add_test(NAME program.mapcheck.fails COMMAND mapcheck ${PROJECT_SOURCE_DIR}/content ${mapcheck_fixtures}/overlap.json)
set_tests_properties(program.mapcheck.fails PROPERTIES WILL_FAIL TRUE)
