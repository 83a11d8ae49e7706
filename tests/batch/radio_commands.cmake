# Tests of the command-line radio commands, the backups folder and the serial trace.
rk570_test(test_batch_radio SOURCES ${CMAKE_CURRENT_LIST_DIR}/radio_commands_test.cpp
           ${CMAKE_CURRENT_LIST_DIR}/backup_folder_test.cpp
           ${CMAKE_CURRENT_LIST_DIR}/serial_trace_test.cpp DEPENDS rk570_batch)
