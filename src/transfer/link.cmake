# The serial link, programming and reading the radio, the simulated radio.
list(APPEND RK570_TRANSFER_SOURCES serial_link.cpp interface_box.cpp program_radio.cpp
     read_radio.cpp transfer_commands.cpp radio_simulator.cpp pty_radio_server.cpp simulation.cpp)
# openpty and the simulator's thread.
find_package(Threads REQUIRED)
list(APPEND RK570_TRANSFER_DEPENDS util Threads::Threads)
