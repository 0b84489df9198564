# tablec refuses a bad table with the file, line, column and field in the message, and
# writes nothing. Each case damages one table of a fresh copy of the shipped ones.
function(expect_refused name table find replace pattern)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${TABLES}/ DESTINATION ${WORK})
  file(READ ${WORK}/${table}.tsv text)
  if(find STREQUAL "")
    string(APPEND text "${replace}")
  else()
    string(REPLACE "${find}" "${replace}" text "${text}")
  endif()
  file(WRITE ${WORK}/${table}.tsv "${text}")
  execute_process(COMMAND ${TABLEC} compile ${WORK} ${WORK}/out.bin RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: tablec accepted the table")
  endif()
  if(NOT errors MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: unexpected error text: ${errors}")
  endif()
  if(EXISTS ${WORK}/out.bin)
    message(FATAL_ERROR "${name}: tablec wrote a file despite the error")
  endif()
endfunction()

expect_refused("bad cell" HouseData "" "8\tsoon\t10\t3\n"
  "HouseData.tsv:[0-9]+: column 2 \\(NpcCreatTime\\): expected a number, found 'soon'")
expect_refused("nan" AIData "\t2.15\t" "\tnan\t"
  "AIData.tsv:3: column 7 \\(MoveSpeed\\): expected a finite number, found 'nan'")
expect_refused("out of range" SkinData "\n3\t60\t15\t12\n" "\n3\t60\t15\t300\n"
  "SkinData.tsv:6: column 4 \\(Range\\): 300 is outside 0 to 100")
expect_refused("bad column name" LVData "// Lv\tValue\tConsume" "// Lv\tValue\tCost"
  "LVData.tsv:2: column 3 \\(Consume\\): the header names it 'Cost'")
expect_refused("short table" SkinData "\n9\t180\t45\t36\n" "\n"
  "SkinData.tsv: SkinData: 9 rows, but the game reads rows 0 to 9 by position")
