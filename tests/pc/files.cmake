# Tests of the file layer.
rk570_test(test_pc_files SOURCES file_system_test.cpp DEPENDS rk570_pc)
