# Serial devices: the termios port and its in-memory double.
list(APPEND RK570_PC_SOURCES serial_port.cpp serial_port_fake.cpp serial_trace.cpp)
