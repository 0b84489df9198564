# protoc --decode of the compiled configuration file must succeed and show every table.
execute_process(COMMAND ${PROTOC} --decode=venom.config.GameConfigurations -I ${PROTO_DIR} ${PROTO_DIR}/${PROTO}
  INPUT_FILE ${BIN} OUTPUT_VARIABLE decoded ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "protoc could not decode ${BIN}: ${errors}")
endif()
foreach(table m_AIData m_AttackData m_BossLVData m_CapacityData m_DiamondMachineData m_HouseData
              m_IncomeData m_LevelData m_LVData m_RangeData m_SkinData m_SpeedData)
  string(FIND "${decoded}" "${table} {" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "decoded configuration has no ${table} rows")
  endif()
endforeach()
# The level table's price of the first level is a field 3 float, the machine's is field 4.
string(REGEX MATCH "m_DiamondMachineData {[^}]*MaxCapacity: [0-9]+[^}]*Consume: [0-9.]+" machine "${decoded}")
if(machine STREQUAL "")
  message(FATAL_ERROR "DiamondMachineData rows do not decode with MaxCapacity and Consume")
endif()
