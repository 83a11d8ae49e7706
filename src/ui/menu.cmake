# The menu bar and the terminal backend.
list(APPEND RK570_UI_SOURCES toolkit_menu.cpp)
