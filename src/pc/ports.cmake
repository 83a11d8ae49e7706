# Serial port detection at start-up.
list(APPEND RK570_PC_SOURCES port_detection.cpp serial_devices.cpp)
