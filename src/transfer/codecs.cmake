# The data check, the radio image and the image commands.
list(APPEND RK570_TRANSFER_SOURCES data_check.cpp radio_image.cpp image_text.cpp
  image_command.cpp)
