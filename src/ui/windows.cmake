# Windows, buttons, edit fields, alert boxes, the list picker.
list(APPEND RK570_UI_SOURCES toolkit_windows.cpp)
