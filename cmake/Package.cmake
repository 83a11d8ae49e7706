# `make deb`: build/rk570_VERSION_ARCH.deb, made by CPack. It holds what
# `make install` puts below /usr, except the manual pages, which it holds
# compressed as Debian installs them, and /usr/share/doc/rk570 with the
# copyright and the changelog (doc/copyright, doc/changelog). Its Depends
# line comes from the shared libraries the programs use (dpkg-shlibdeps).

# The compressed files, made with the build.
set(rk570_package_dir ${PROJECT_BINARY_DIR}/package)
set(rk570_compressed)
foreach(source doc/rk570.1 doc/rk570-sim.1 doc/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${rk570_package_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rk570_package_dir}
    # -n: no name or time in the header, so the same page gives the same file.
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${source}
            ${rk570_package_dir}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND rk570_compressed ${rk570_package_dir}/${name}.gz)
endforeach()
add_custom_target(rk570_package_files ALL DEPENDS ${rk570_compressed})

# Only in the package: `make install` leaves these out.
install(FILES ${rk570_package_dir}/rk570.1.gz ${rk570_package_dir}/rk570-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${rk570_package_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)

# The maintainer is the one who signs the changelog's latest entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog rk570_signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.*>).*" "\\1" rk570_maintainer "${rk570_signature}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rk570)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${rk570_maintainer}")
# The programs and the completion (component Unspecified), and the files
# above; not the uncompressed pages of `make install`.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};rk570;Unspecified;/;${PROJECT_BINARY_DIR};rk570;deb;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program and read RK570 hand-held radios through the Q7700 box")
set(CPACK_PACKAGE_DESCRIPTION [=[
A full-screen text-mode tool with which a radio dealer or service
technician edits the 16 channels of an RK570 hand-held radio (UHF 402-512
MHz or VHF 138-175 MHz, models P1/P2 and P3), keeps them in .DAT files,
prints them, and programs and reads the radio through the Q7700 interface
box on a serial port: a USB serial adapter or a built-in port. It runs in
any terminal of at least 80x24 characters, with keyboard and mouse.

For scripts and the workbench, batch commands print a data file's image
and report, check a file as programming would, read a radio, program
several radios at once (one per port), verify a radio against a file, show
the differences between two files in words, and convert data files to and
from the channel CSV that radio programmers exchange. Every transfer can
keep a backup copy and a trace of the serial line.

rk570-sim is a simulated interface box and radio on a pseudo-terminal, to
try the program, train with it or watch what goes over the line without a
radio.]=])
include(CPack)
