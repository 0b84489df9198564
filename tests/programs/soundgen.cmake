# soundgen writes every sound effect (each under 100 KB) and the music loop (under 700 KB),
# and the files match the committed content/audio byte for byte (the generator is
# deterministic).
add_test(NAME program.soundgen
  COMMAND ${CMAKE_COMMAND} "-DGENERATOR=$<TARGET_FILE:soundgen>" -DOUT=${CMAKE_CURRENT_BINARY_DIR}/soundgen_out
          -DCOMMITTED=${PROJECT_SOURCE_DIR}/content/audio -DPATTERN=*.wav -DMAX_BYTES=100000
          -DLARGE=Music.wav -DLARGE_MAX_BYTES=700000 "-DREGENERATE=soundgen content/audio"
          -P ${PROJECT_SOURCE_DIR}/tests/support/CompareGenerated.cmake)
