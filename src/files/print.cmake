# Printing and the report command.
list(APPEND RK570_FILES_SOURCES print_report.cpp print_command.cpp report_command.cpp batch_input.cpp)
