# Tests of the editing dialogs.
rk570_test(test_editing_dialog_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_rules_test.cpp
  DEPENDS rk570_editing)
