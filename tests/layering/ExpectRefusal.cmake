# Runs the layer check on a tree that breaks the rule, placed at paths of
# every length from 1 to 80 characters (with blanks in them), and expects it
# to fail with exactly the refusals given. CMake wraps its messages at a
# width, and where the lines break depends on the path in front; so the
# output is compared with every run of whitespace as one blank, and only from
# the layer's name on.
#   cmake -DRULES=<rules> -DCHECK=<LayerIncludes.cmake> -DTREE=<tree> -DWORK=<folder>
#         -DREFUSALS=layer:header:other[:why],... -P ExpectRefusal.cmake
# A refusal's why is "link" when left out (the layer does not link the other),
# "private" (the header is in the other layer's internal folder), "uses"
# (the layer lists the headers it uses of the other, and not this one) or
# "tests" (a folder of the tree's tests/ includes the other layer's internal
# folder).
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" refusals "${REFUSALS}")
list(LENGTH refusals count)
set(expected)
foreach(refusal ${refusals})
  string(REPLACE ":" ";" parts "${refusal}")
  list(GET parts 0 layer)
  list(GET parts 1 header)
  list(GET parts 2 other)
  set(why link)
  list(LENGTH parts fields)
  if(fields GREATER 3)
    list(GET parts 3 why)
  endif()
  if(why STREQUAL "link")
    set(reason "does not link the ${other} layer")
  elseif(why STREQUAL "private")
    set(reason "it is private to the ${other} layer")
  elseif(why STREQUAL "uses")
    set(reason "may use only these of the ${other} layer:")
  elseif(why STREQUAL "tests")
    set(reason "it is private to the ${other} layer")
  else()
    message(FATAL_ERROR "unknown kind of refusal \"${why}\" in ${refusal}")
  endif()
  if(why STREQUAL "tests")
    list(APPEND expected "the ${layer} tests include \"${header}\" but ${reason}")
  else()
    list(APPEND expected "the ${layer} layer includes \"${header}\" but ${reason}")
  endif()
endforeach()
list(APPEND expected "${count} include(s) against the layer rule")

file(REMOVE_RECURSE "${WORK}")
set(padding "a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9 A B C D")
foreach(length RANGE 1 80)
  string(SUBSTRING "${padding}" 0 ${length} name)
  set(place "${WORK}/${name}.")  # the dot keeps a trailing blank in the name
  file(COPY "${TREE}/" DESTINATION "${place}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DRULES=${RULES} -DROOT=${place} -DTESTS=${place}/tests -P ${CHECK}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the rule, at ${place}")
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  foreach(sentence ${expected})
    string(FIND "${flat}" "${sentence}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "at ${place}: no \"${sentence}\" in:\n${output}")
    endif()
  endforeach()
  string(REGEX MATCHALL " includes? \"" told "${flat}")
  list(LENGTH told toldCount)
  if(NOT toldCount EQUAL count)
    message(FATAL_ERROR "at ${place}: ${toldCount} refusals, not ${count}:\n${output}")
  endif()
  file(REMOVE_RECURSE "${place}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
