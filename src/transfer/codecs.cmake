# The data check, the radio image and the image commands.
list(APPEND RK570_TRANSFER_SOURCES image_command_placeholder.cpp)
