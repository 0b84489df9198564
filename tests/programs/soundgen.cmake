# soundgen writes every sound effect and the music loop, and the files match the committed content/audio byte
# for byte (the generator is deterministic). Included by tests/CMakeLists.txt to add the
# test; run with `cmake -P` by that test to do the check.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${OUT}")
  execute_process(COMMAND "${SOUNDGEN}" "${OUT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "soundgen failed with status ${status}")
  endif()
  file(GLOB generated RELATIVE "${OUT}" "${OUT}/*.wav")
  list(LENGTH generated count)
  if(count EQUAL 0)
    message(FATAL_ERROR "soundgen wrote no .wav files into ${OUT}")
  endif()
  foreach(name ${generated})
    file(SIZE "${OUT}/${name}" size)
    if(name STREQUAL "Music.wav")
      if(size GREATER 700000)
        message(FATAL_ERROR "${name} is ${size} bytes; the music loop must stay under 700 KB")
      endif()
    elseif(size GREATER 100000)
      message(FATAL_ERROR "${name} is ${size} bytes; sound effects must stay under 100 KB")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${COMMITTED}/${name}" RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "${name} differs from ${COMMITTED}/${name} (or is not committed): run soundgen ${COMMITTED} and commit")
    endif()
  endforeach()
  return()
endif()

add_test(NAME program.soundgen
  COMMAND ${CMAKE_COMMAND} -DSOUNDGEN=$<TARGET_FILE:soundgen> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/soundgen_out
          -DCOMMITTED=${PROJECT_SOURCE_DIR}/content/audio -P ${CMAKE_CURRENT_LIST_FILE})
