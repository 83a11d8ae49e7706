# The channel data editor and tone selection.
list(APPEND RK570_EDITING_SOURCES editor_placeholder.cpp tone_selection.cpp)
