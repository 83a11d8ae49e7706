# Tests of the data file format.
rk570_test(test_files_format SOURCES data_file_format_test.cpp DEPENDS rk570_files)
# Tests of the channel CSV.
rk570_test(test_files_channel_csv SOURCES channel_csv_test.cpp DEPENDS rk570_files)
