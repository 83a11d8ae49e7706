# End-to-end tests in tmux (transfer): the program with the simulated radio.
rk570_test(rk570_transfer_e2e_test SOURCES transfer_e2e_test.cpp DEPENDS rk570_ui)
add_dependencies(rk570_transfer_e2e_test rk570 rk570-sim)
# End-to-end tests of the command-line radio commands with the standalone simulator.
rk570_test(rk570_radio_commands_e2e_test SOURCES radio_commands_e2e_test.cpp DEPENDS rk570_ui)
add_dependencies(rk570_radio_commands_e2e_test rk570 rk570-sim)
