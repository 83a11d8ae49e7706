# Printer backends: device, file and command, and the in-memory printer of tests.
list(APPEND RK570_PC_SOURCES printer.cpp printer_memory.cpp)
