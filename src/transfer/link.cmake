# The serial link, programming and reading the radio, the simulated radio.
list(APPEND RK570_TRANSFER_SOURCES commands_placeholder.cpp simulation_placeholder.cpp)
