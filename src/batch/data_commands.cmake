# The commands on data files: diff, export and import of the channel CSV.
list(APPEND RK570_BATCH_SOURCES output_file.cpp diff_command.cpp channel_csv_commands.cpp)
