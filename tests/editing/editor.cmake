# Tests of the channel editor and the tone selectors.
rk570_test(test_editing_editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_rows_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/channel_editor_test.cpp
  DEPENDS rk570_editing)
