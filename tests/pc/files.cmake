# Tests of the file layer.
rk570_test(test_pc_files SOURCES file_system_test.cpp DEPENDS rk570_pc)
# The signal handlers: the terminal restored, the save's temporary file removed.
rk570_test(test_pc_fatal_signals SOURCES fatal_signals_test.cpp DEPENDS rk570_pc util)
