# Printing and the report command.
list(APPEND RK570_FILES_SOURCES print_placeholder.cpp report_command_placeholder.cpp)
