# tools/artgen/textures.py draws the mesh textures again, and they match the committed
# content/resources/Textures byte for byte (the drawings are deterministic).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME program.artgen_textures
  COMMAND ${CMAKE_COMMAND} "-DGENERATOR=${Python3_EXECUTABLE};${PROJECT_SOURCE_DIR}/tools/artgen/textures.py"
          -DOUT=${CMAKE_CURRENT_BINARY_DIR}/artgen_textures_out
          -DWRITTEN=${CMAKE_CURRENT_BINARY_DIR}/artgen_textures_out/resources/Textures
          -DCOMMITTED=${PROJECT_SOURCE_DIR}/content/resources/Textures -DPATTERN=*.png
          "-DREGENERATE=tools/artgen/textures.py"
          -P ${PROJECT_SOURCE_DIR}/tests/support/CompareGenerated.cmake)
