# Tests of the tone tables and frequency text.
rk570_test(test_data_codecs SOURCES tone_tables_test.cpp frequency_text_test.cpp DEPENDS rk570_data)
# Tests of the differences in words.
rk570_test(test_data_differences SOURCES programming_data_differences_test.cpp DEPENDS rk570_data)
