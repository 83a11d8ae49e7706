# Start-up, the menu bar and main loop, display configuration, the command line.
list(APPEND RK570_SHELL_SOURCES program.cpp command_line.cpp start_up.cpp main_menu.cpp
     display_config.cpp)
