# Save, load and delete.
list(APPEND RK570_FILES_SOURCES commands_placeholder.cpp)
