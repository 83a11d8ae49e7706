# Tests of the serial link and the transfer commands.
rk570_test(test_transfer_link SOURCES serial_link_test.cpp radio_simulator_test.cpp
           transfer_commands_test.cpp DEPENDS rk570_transfer rk570_shell)
