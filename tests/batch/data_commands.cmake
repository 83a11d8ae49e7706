# Tests of the commands on data files: diff, export, import.
rk570_test(test_batch_data_commands
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/diff_command_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/channel_csv_commands_test.cpp
  DEPENDS rk570_batch)
