# Windows, buttons, edit fields, alert boxes, the list picker.
list(APPEND RK570_UI_SOURCES window_stack.cpp dialog_controls.cpp alert_box.cpp list_picker.cpp)
