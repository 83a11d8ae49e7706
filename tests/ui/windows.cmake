# Tests of windows and dialogs.
rk570_test(test_ui_windows
  SOURCES window_stack_test.cpp dialog_controls_test.cpp alert_box_test.cpp
          dialog_helpers_test.cpp list_picker_test.cpp busy_input_test.cpp
  DEPENDS rk570_ui)
