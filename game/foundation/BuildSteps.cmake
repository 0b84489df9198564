# The configuration file's protobuf classes and the game's plain records, both generated into
# the build tree from GameConfigurations.proto. Only GameConfigurations.cpp includes the
# protobuf header; the records header (game/foundation/GameConfigurationRecords.h, written by
# tools/tablec's recordgen) is plain C++ and public.
set(VENOM_CONFIG_PROTO ${CMAKE_CURRENT_SOURCE_DIR}/GameConfigurations.proto)
set(VENOM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(VENOM_RECORDS_DIR ${VENOM_GENERATED_DIR}/records)
file(MAKE_DIRECTORY ${VENOM_GENERATED_DIR} ${VENOM_RECORDS_DIR}/game/foundation)
protobuf_generate(TARGET venom_game_foundation LANGUAGE cpp
  PROTOS ${VENOM_CONFIG_PROTO}
  IMPORT_DIRS ${CMAKE_CURRENT_SOURCE_DIR}
  PROTOC_OUT_DIR ${VENOM_GENERATED_DIR})
set_source_files_properties(${VENOM_GENERATED_DIR}/GameConfigurations.pb.cc PROPERTIES COMPILE_OPTIONS "-w")
target_include_directories(venom_game_foundation PRIVATE ${VENOM_GENERATED_DIR})
target_include_directories(venom_game_foundation PUBLIC ${VENOM_RECORDS_DIR})
target_link_libraries(venom_game_foundation PUBLIC ZLIB::ZLIB)

set(VENOM_CONFIG_DESCRIPTORS ${VENOM_GENERATED_DIR}/GameConfigurations.desc)
add_custom_command(OUTPUT ${VENOM_CONFIG_DESCRIPTORS}
  COMMAND protobuf::protoc --include_imports --include_source_info --descriptor_set_out=${VENOM_CONFIG_DESCRIPTORS}
          -I ${CMAKE_CURRENT_SOURCE_DIR} ${VENOM_CONFIG_PROTO}
  DEPENDS ${VENOM_CONFIG_PROTO}
  COMMENT "Describing GameConfigurations.proto"
  VERBATIM)
set(VENOM_RECORDS_HEADER ${VENOM_RECORDS_DIR}/game/foundation/GameConfigurationRecords.h)
add_custom_command(OUTPUT ${VENOM_RECORDS_HEADER}
  COMMAND recordgen ${VENOM_CONFIG_DESCRIPTORS} GameConfigurations.proto GameConfigurations ${VENOM_RECORDS_HEADER}
  DEPENDS recordgen ${VENOM_CONFIG_DESCRIPTORS}
  COMMENT "Writing the plain configuration records"
  VERBATIM)
target_sources(venom_game_foundation PRIVATE ${VENOM_RECORDS_HEADER})
# The reader includes the generated header: make it wait for protoc.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/GameConfigurations.cpp PROPERTIES
  OBJECT_DEPENDS ${VENOM_GENERATED_DIR}/GameConfigurations.pb.h)
