# Tests of the editing dialogs.
rk570_test(test_editing_dialog_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_rules_test.cpp
  DEPENDS rk570_editing)
rk570_test(test_editing_dialogs
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/channel_dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/common_data_editor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_screens_test.cpp
  DEPENDS rk570_editing)
