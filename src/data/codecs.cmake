# Tone tables and frequency text.
list(APPEND RK570_DATA_SOURCES)
