# The channel data editor and tone selection.
list(APPEND RK570_EDITING_SOURCES channel_editor.cpp tone_selection.cpp)
