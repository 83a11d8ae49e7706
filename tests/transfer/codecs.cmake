# Tests of the data check and the radio image.
rk570_test(test_transfer_codecs SOURCES radio_image_test.cpp data_check_test.cpp
  DEPENDS rk570_transfer)
