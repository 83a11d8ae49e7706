# Common data editor, copy, clear, go-to, help.
list(APPEND RK570_EDITING_SOURCES dialogs_placeholder.cpp)
