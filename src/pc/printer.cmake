# Printer backends.
list(APPEND RK570_PC_SOURCES printer_placeholder.cpp)
