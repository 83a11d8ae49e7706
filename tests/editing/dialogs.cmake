# Tests of the editing dialogs.
rk570_test(test_editing_dialogs
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/channel_dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_screens_test.cpp
  DEPENDS rk570_editing)
