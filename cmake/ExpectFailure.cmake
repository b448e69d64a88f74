# Runs a program that must fail and checks how: its exit code, and its standard error being one
# line that matches a regular expression (from start to end). A crash, a sanitizer report or any
# other line on the standard error fails the check.
#
#   cmake -DEXIT_CODE=2 "-DLINE=quillfen: unknown option .*" -P ExpectFailure.cmake -- PROGRAM ARGS...
#
# (quillfen_failure_test in Quillfen.cmake writes this for a test.)
include(${CMAKE_CURRENT_LIST_DIR}/CommandAfterSeparator.cmake)
command_after_separator(command)
if(NOT command OR NOT DEFINED EXIT_CODE OR NOT DEFINED LINE)
  message(FATAL_ERROR "usage: cmake -DEXIT_CODE=N -DLINE=REGEX -P ExpectFailure.cmake -- PROGRAM ARGS...")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(JOIN " " shown ${command})
if(NOT "${code}" STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "${shown}\nexit code ${code}, expected ${EXIT_CODE}\nstandard error:\n${err}")
endif()
if(NOT err MATCHES "^[^\n]*\n$")
  message(FATAL_ERROR "${shown}\nexpected one line on the standard error, got:\n${err}")
endif()
string(REGEX REPLACE "\n$" "" line "${err}")
if(NOT line MATCHES "^${LINE}$")
  message(FATAL_ERROR "${shown}\nthe standard error\n  ${line}\ndoes not match\n  ${LINE}")
endif()
