# The menu bar and the terminal backend (ncursesw).
list(APPEND RK570_UI_SOURCES toolkit_menu.cpp cp437.cpp input_parser.cpp frame_output.cpp job_control.cpp ncurses_terminal.cpp)
set(CURSES_NEED_NCURSES TRUE)
set(CURSES_NEED_WIDE TRUE)
find_package(Curses REQUIRED)
list(APPEND RK570_UI_DEPENDS ${CURSES_LIBRARIES} rk570_pc)
