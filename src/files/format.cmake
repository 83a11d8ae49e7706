# The data file format.
list(APPEND RK570_FILES_SOURCES)
