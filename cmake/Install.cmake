# `make install` (or `cmake --install build`): the two programs, their manual
# pages and the bash completion. The Debian package (cmake/Package.cmake)
# takes the same files, with its own compressed pages.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS rk570 rk570-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/tools/rk570-completion.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rk570)
install(FILES ${PROJECT_SOURCE_DIR}/doc/rk570.1 ${PROJECT_SOURCE_DIR}/doc/rk570-sim.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT pages)
