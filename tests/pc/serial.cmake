# Tests of the serial devices.
rk570_test(test_pc_serial SOURCES serial_port_test.cpp serial_devices_test.cpp DEPENDS rk570_pc util)
