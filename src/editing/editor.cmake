# The channel data editor and tone selection.
list(APPEND RK570_EDITING_SOURCES channel_editor.cpp editor_rows.cpp)
