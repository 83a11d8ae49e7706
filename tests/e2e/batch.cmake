# End-to-end tests of the commands on data files, as processes.
rk570_test(rk570_batch_e2e_test SOURCES batch_e2e_test.cpp DEPENDS rk570_files)
add_dependencies(rk570_batch_e2e_test rk570)
