# Tests of the channel editor and the tone selectors.
rk570_test(test_editing_editor SOURCES tone_selection_test.cpp DEPENDS rk570_editing)
