# End-to-end tests of printing: F5 in tmux with --printer, `rk570 report` as a process.
rk570_test(rk570_print_e2e_test SOURCES print_e2e_test.cpp DEPENDS rk570_files rk570_ui)
add_dependencies(rk570_print_e2e_test rk570)
