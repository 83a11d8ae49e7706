# Tests of the shell.
rk570_test(rk570_shell_test
  SOURCES start_up_test.cpp main_menu_test.cpp command_line_test.cpp
  DEPENDS rk570_shell)
