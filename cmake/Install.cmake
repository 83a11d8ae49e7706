# `make install` (or `cmake --install build`): the two programs and the manual page.
include(GNUInstallDirs)
install(TARGETS rk570 rk570-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/rk570.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
