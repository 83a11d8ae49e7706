# Tests of printing.
rk570_test(test_files_print SOURCES print_report_test.cpp report_command_test.cpp
  print_command_test.cpp DEPENDS rk570_files)
