# End-to-end tests in tmux (common data, help, the main menu's copy and clear).
rk570_test(rk570_dialogs_e2e_test SOURCES dialogs_e2e_test.cpp DEPENDS rk570_ui)
add_dependencies(rk570_dialogs_e2e_test rk570)
