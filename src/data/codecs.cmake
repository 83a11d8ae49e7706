# Tone tables and frequency text.
list(APPEND RK570_DATA_SOURCES tone_tables.cpp frequency_text.cpp)
