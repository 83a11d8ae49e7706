# End-to-end tests in tmux (files).
rk570_test(rk570_files_e2e_test SOURCES files_e2e_test.cpp DEPENDS rk570_ui)
add_dependencies(rk570_files_e2e_test rk570)
