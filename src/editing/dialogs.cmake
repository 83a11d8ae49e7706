# Common data editor, copy, clear, go-to, help.
list(APPEND RK570_EDITING_SOURCES
  channel_dialogs.cpp
  common_data_editor.cpp
  help_screens.cpp)
