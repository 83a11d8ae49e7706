# Tests of the printer backends.
rk570_test(test_pc_printer SOURCES printer_test.cpp DEPENDS rk570_pc)
