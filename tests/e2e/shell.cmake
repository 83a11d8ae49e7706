# End-to-end tests in tmux (shell).
rk570_test(rk570_shell_e2e_test SOURCES shell_e2e_test.cpp DEPENDS rk570_ui)
add_dependencies(rk570_shell_e2e_test rk570)
rk570_test(rk570_terminals_e2e_test SOURCES terminals_e2e_test.cpp DEPENDS rk570_ui)
add_dependencies(rk570_terminals_e2e_test rk570)
