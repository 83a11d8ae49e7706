# Common data editor, copy, clear, go-to, help.
list(APPEND RK570_EDITING_SOURCES
  channel_dialogs.cpp
  help_screens.cpp
  dialogs_placeholder.cpp)
