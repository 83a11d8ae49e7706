# The program's own code is built with these warnings; third-party code is not.
function(rk570_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
endfunction()

# A library of one layer: its own explicit file list, the program's warnings,
# and the include root so that headers are named by layer ("data/number_text.h").
# USES narrows what the layer may include of a layer it links to the headers
# listed ("ui/terminal.h"): a layer that implements another's interface uses
# that interface and nothing else of it.
function(rk570_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;USES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  rk570_warnings(${name})
  # What the include check needs: the layer's folder and the layers it links.
  get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(linked)
  foreach(dependency ${ARG_DEPENDS})
    if(dependency MATCHES "^rk570_(.+)$")
      list(APPEND linked ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY RK570_LAYERS ${layer})
  set_property(GLOBAL PROPERTY RK570_LINKS_${layer} ${linked})
  set_property(GLOBAL PROPERTY RK570_USES_${layer} ${ARG_USES})
endfunction()

# One GoogleTest executable; each test case becomes a ctest entry. A case that
# hangs is ended after five minutes (the longest take seconds), so that one
# fault cannot stall the whole run.
function(rk570_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} rk570_test_support GTest::gtest
                        GTest::gtest_main)
  rk570_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RK570_BINARY=$<TARGET_FILE:rk570>" TIMEOUT 300)
endfunction()
