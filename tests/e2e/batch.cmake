# End-to-end tests of the commands on data files, as processes.
rk570_test(rk570_data_commands_e2e_test SOURCES data_commands_e2e_test.cpp DEPENDS rk570_files)
add_dependencies(rk570_data_commands_e2e_test rk570)
