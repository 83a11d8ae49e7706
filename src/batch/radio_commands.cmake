# The commands that talk to radios: ports, read, program (one thread per port) and verify.
list(APPEND RK570_BATCH_SOURCES radio_session.cpp ports_command.cpp read_command.cpp
     program_command.cpp verify_command.cpp)
find_package(Threads REQUIRED)
list(APPEND RK570_BATCH_DEPENDS rk570_ui Threads::Threads)
