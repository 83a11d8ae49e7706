# Tests of save, load and delete.
rk570_test(test_files_commands
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_command_test.cpp ${CMAKE_CURRENT_LIST_DIR}/load_command_test.cpp
  DEPENDS rk570_files rk570_editing)
