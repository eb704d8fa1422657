# Runs a command as a test and keeps what it printed on stdout in a file, for a
# later step that needs the same output (the web tests compare the debug build's
# level table with the web build's instead of making it a second time).
#   cmake -DOUTPUT=FILE -P cmake/RunAndKeepOutput.cmake -- COMMAND [ARGS...]
# The output is printed too; the file is written only when the command succeeds
# (through a temporary name, so a reader never sees half of it), and an older one
# is removed first, so a failed run leaves none.
if(NOT OUTPUT)
  message(FATAL_ERROR "RunAndKeepOutput: -DOUTPUT=FILE is missing")
endif()
set(command)
set(seen_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(seen_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(seen_separator TRUE)
  endif()
endforeach()
list(LENGTH command words)
if(words EQUAL 0)
  message(FATAL_ERROR "RunAndKeepOutput: no command after --")
endif()
file(REMOVE "${OUTPUT}")
execute_process(COMMAND ${command} OUTPUT_VARIABLE out RESULT_VARIABLE code)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${command}: exit ${code}")
endif()
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${OUTPUT}.part" "${out}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
