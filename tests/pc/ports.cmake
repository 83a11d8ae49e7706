# Tests of port detection.
rk570_test(rk570_ports_test SOURCES port_detection_test.cpp DEPENDS rk570_pc)
