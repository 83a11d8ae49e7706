# The data file format.
list(APPEND RK570_FILES_SOURCES data_file_format.cpp backup_folder.cpp)
# The channel CSV.
list(APPEND RK570_FILES_SOURCES channel_csv.cpp)
