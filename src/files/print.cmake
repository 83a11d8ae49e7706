# Printing and the report command.
# report_command.cpp replaces the placeholder once the data file reader is in.
list(APPEND RK570_FILES_SOURCES print_report.cpp print_command.cpp report_command_placeholder.cpp)
