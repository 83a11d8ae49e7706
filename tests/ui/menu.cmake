# Tests of the menu bar and terminal backend.
rk570_test(rk570_menu_test SOURCES menu_test.cpp cp437_test.cpp input_parser_test.cpp frame_output_test.cpp DEPENDS rk570_ui)
