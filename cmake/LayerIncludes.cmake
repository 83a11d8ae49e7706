# The include rule of the layers: a layer's sources include only headers of
# the layers it links (directly or through them). Headers are named by layer
# ("files/disk_errors.h"), so the first folder of an include names its layer;
# "session.h" belongs to no layer and needs data, pc and ui. Two narrower
# rules on top: a layer's "internal" folder ("ui/internal/window_system.h") is
# its own, included by no other layer nor by the tests of another layer; and
# a layer that lists the headers it uses of another (USES in rk570_layer)
# includes only those of that layer.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# Writes the rules of the layers defined so far: for each layer, the layers
# its sources may include.
function(rk570_write_layer_rules file)
  get_property(layers GLOBAL PROPERTY RK570_LAYERS)
  set(text "set(RK570_LAYERS \"${layers}\")\n")
  foreach(layer ${layers})
    set(allowed ${layer})
    set(pending ${layer})
    while(pending)
      list(POP_FRONT pending current)
      get_property(links GLOBAL PROPERTY RK570_LINKS_${current})
      foreach(link ${links})
        if(NOT link IN_LIST allowed)
          list(APPEND allowed ${link})
          list(APPEND pending ${link})
        endif()
      endforeach()
    endwhile()
    string(APPEND text "set(RK570_ALLOWED_${layer} \"${allowed}\")\n")
    get_property(uses GLOBAL PROPERTY RK570_USES_${layer})
    string(APPEND text "set(RK570_USES_${layer} \"${uses}\")\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# Checks the sources of every layer under `root` against the rules, and, when
# `tests` names the tests' folder, that no test includes another layer's
# private headers (tests/ui is the toolkit's own); every include that breaks
# them is told, and the check fails when there is one.
function(rk570_check_layer_includes root tests)
  set(broken 0)
  foreach(layer ${RK570_LAYERS})
    file(GLOB_RECURSE sources ${root}/${layer}/*.cpp ${root}/${layer}/*.h)
    foreach(source ${sources})
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
        set(folder)
        if(header STREQUAL "session.h")
          set(needed data pc ui)
        elseif(header MATCHES "^([^/]+)/")
          set(folder ${CMAKE_MATCH_1})
          set(needed ${folder})
        else()
          set(needed)
        endif()
        set(refused FALSE)
        foreach(other ${needed})
          if(NOT other IN_LIST RK570_ALLOWED_${layer})
            message(SEND_ERROR "${source}: the ${layer} layer includes \"${header}\" "
                               "but does not link the ${other} layer")
            set(refused TRUE)
            math(EXPR broken "${broken} + 1")
          endif()
        endforeach()
        if(NOT refused AND header MATCHES "^[^/]+/internal/" AND NOT folder STREQUAL layer)
          message(SEND_ERROR "${source}: the ${layer} layer includes \"${header}\" "
                             "but it is private to the ${folder} layer")
          set(refused TRUE)
          math(EXPR broken "${broken} + 1")
        endif()
        if(NOT refused AND folder AND NOT folder STREQUAL layer)
          # The headers this layer may use of the included one, when it lists them.
          set(usable)
          foreach(used ${RK570_USES_${layer}})
            if(used MATCHES "^${folder}/")
              list(APPEND usable ${used})
            endif()
          endforeach()
          if(usable AND NOT header IN_LIST usable)
            list(JOIN usable ", " listed)
            message(SEND_ERROR "${source}: the ${layer} layer includes \"${header}\" "
                               "but may use only these of the ${folder} layer: ${listed}")
            math(EXPR broken "${broken} + 1")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(tests)
    # The layer check's own trees in tests/layering break the rules on purpose.
    get_filename_component(tests "${tests}" ABSOLUTE)
    file(GLOB_RECURSE sources ${tests}/*.cpp ${tests}/*.h)
    foreach(source ${sources})
      file(RELATIVE_PATH inside ${tests} ${source})
      string(REGEX MATCH "^[^/]+/" owner "${inside}")
      string(REGEX REPLACE "/$" "" owner "${owner}")
      if(NOT owner OR owner STREQUAL "layering")
        continue()
      endif()
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/internal/")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
        string(REGEX MATCH "^[^/]+" folder "${header}")
        if(NOT folder STREQUAL owner)
          message(SEND_ERROR "${source}: the ${owner} tests include \"${header}\" "
                             "but it is private to the ${folder} layer")
          math(EXPR broken "${broken} + 1")
        endif()
      endforeach()
    endforeach()
  endif()
  if(broken GREATER 0)
    message(FATAL_ERROR "${broken} include(s) against the layer rule")
  endif()
endfunction()

# Script mode: cmake -DRULES=<rules file> -DROOT=<source root> [-DTESTS=<tests>]
#   -P LayerIncludes.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED RULES AND DEFINED ROOT)
  include(${RULES})
  rk570_check_layer_includes(${ROOT} "${TESTS}")
endif()
