# Tone tables and frequency text.
list(APPEND RK570_DATA_SOURCES tone_tables.cpp frequency_text.cpp)
# The differences between two sets of programming data, in words.
list(APPEND RK570_DATA_SOURCES programming_data_differences.cpp)
