# Configuration file checks: the compiled GameConfigurations.bin decodes with protoc against
# its .proto, and the compiler's dump of it compiles back to the same bytes.
if(TARGET game_tests)
  add_dependencies(game_tests game_configurations)
  target_compile_definitions(game_tests PRIVATE VENOM_CONFIG_BIN="${VENOM_CONFIG_BIN}")
endif()

find_program(VENOM_PROTOC protoc)
if(VENOM_PROTOC)
  add_test(NAME foundation.config_decodes_with_protoc
    COMMAND ${CMAKE_COMMAND} -DPROTOC=${VENOM_PROTOC} -DBIN=${VENOM_CONFIG_BIN}
            -DPROTO_DIR=${PROJECT_SOURCE_DIR}/game/foundation -DPROTO=GameConfigurations.proto
            -P ${CMAKE_CURRENT_SOURCE_DIR}/programs/foundation/decode.cmake)
endif()

add_test(NAME foundation.config_dump_round_trip
  COMMAND ${CMAKE_COMMAND} -DTABLEC=$<TARGET_FILE:tablec> -DBIN=${VENOM_CONFIG_BIN}
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/foundation_round_trip
          -P ${CMAKE_CURRENT_SOURCE_DIR}/programs/foundation/round_trip.cmake)

add_test(NAME foundation.tablec_rejects_bad_tables
  COMMAND ${CMAKE_COMMAND} -DTABLEC=$<TARGET_FILE:tablec> -DTABLES=${PROJECT_SOURCE_DIR}/content/tables
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/foundation_bad_tables
          -P ${CMAKE_CURRENT_SOURCE_DIR}/programs/foundation/bad_tables.cmake)
