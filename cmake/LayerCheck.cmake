# The layering check: every library of our own code (venom_module, venom_layer) may include
# only its own headers and those of the libraries it links, directly or through them. The
# links declared in the CMake files are the one source of truth: they are written out here
# and cmake/layercheck.py reads them. Runs as part of every build and as a test.
get_property(layers GLOBAL PROPERTY VENOM_LAYERS)
get_property(layer_folders GLOBAL PROPERTY VENOM_LAYER_FOLDERS)
set(graph "")
foreach(entry ${layer_folders})
  string(APPEND graph "folder ${entry}\n")
endforeach()
set(pending ${layers})
set(seen "")
while(pending)
  list(POP_FRONT pending target)
  if(target IN_LIST seen OR NOT TARGET ${target})
    continue()
  endif()
  list(APPEND seen ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  foreach(link ${links})
    if(TARGET ${link} AND link MATCHES "^venom_")
      string(APPEND graph "link ${target}=${link}\n")
      list(APPEND pending ${link})
    endif()
  endforeach()
endwhile()
set(VENOM_LAYER_GRAPH ${CMAKE_BINARY_DIR}/layers.txt)
file(GENERATE OUTPUT ${VENOM_LAYER_GRAPH} CONTENT "${graph}")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(layer_check ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/layercheck.py ${VENOM_LAYER_GRAPH} ${PROJECT_SOURCE_DIR})
file(GLOB_RECURSE layered_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp
  ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/game/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layercheck.stamp
  COMMAND ${layer_check}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layercheck.stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/layercheck.py ${VENOM_LAYER_GRAPH} ${layered_files}
  COMMENT "Checking the includes against the libraries' links"
  VERBATIM)
add_custom_target(layer_check ALL DEPENDS ${CMAKE_BINARY_DIR}/layercheck.stamp)
foreach(layer ${layers})
  add_dependencies(${layer} layer_check)
endforeach()
if(VENOM_BUILD_TESTS)
  add_test(NAME layering COMMAND ${layer_check})
endif()
