# Save, load and delete (the save dialog shows the editing layer's help text).
list(APPEND RK570_FILES_SOURCES save_command.cpp load_command.cpp file_list.cpp file_name_dialog.cpp)
list(APPEND RK570_FILES_DEPENDS rk570_editing)
