# Start-up, the menu bar and main loop, display configuration, the command line.
list(APPEND RK570_SHELL_SOURCES program.cpp)
