# Serial devices.
list(APPEND RK570_PC_SOURCES serial_port_placeholder.cpp)
