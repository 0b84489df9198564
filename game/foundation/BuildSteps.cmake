# The configuration file's protobuf classes, generated into the build tree. Only
# GameConfigurations.cpp includes the generated header.
set(VENOM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${VENOM_GENERATED_DIR})
protobuf_generate(TARGET venom_game_foundation LANGUAGE cpp
  PROTOS ${CMAKE_CURRENT_SOURCE_DIR}/GameConfigurations.proto
  IMPORT_DIRS ${CMAKE_CURRENT_SOURCE_DIR}
  PROTOC_OUT_DIR ${VENOM_GENERATED_DIR})
set_source_files_properties(${VENOM_GENERATED_DIR}/GameConfigurations.pb.cc PROPERTIES COMPILE_OPTIONS "-w")
target_include_directories(venom_game_foundation PRIVATE ${VENOM_GENERATED_DIR} ${VENOM_GENERATED_DIR}/foundation)

# The reader includes the generated header: make it wait for protoc.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/GameConfigurations.cpp PROPERTIES
  OBJECT_DEPENDS ${VENOM_GENERATED_DIR}/GameConfigurations.pb.h)
