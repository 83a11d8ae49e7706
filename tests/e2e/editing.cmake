# End-to-end tests in tmux (editing).
rk570_test(rk570_editing_e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/channel_editor_e2e_test.cpp
  DEPENDS rk570_ui)
add_dependencies(rk570_editing_e2e_test rk570)
