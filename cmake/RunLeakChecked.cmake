# Runs a test program of the sanitizer build as CTest would, but plays it again when the leak
# checker could not look at its end (see LeakCheckRetry.cmake). Its output is shown and its exit
# code is the test's.
#
#   cmake -P RunLeakChecked.cmake -- PROGRAM ARGS...
include(${CMAKE_CURRENT_LIST_DIR}/LeakCheckRetry.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CommandAfterSeparator.cmake)
command_after_separator(command)
if(NOT command)
  message(FATAL_ERROR "usage: cmake -P RunLeakChecked.cmake -- PROGRAM ARGS...")
endif()
run_until_the_leak_checker_looks(${command})
string(RANDOM LENGTH 12 tag)
set(shown "${CMAKE_CURRENT_BINARY_DIR}/run-leak-checked-${tag}.txt")
file(WRITE "${shown}" "${stdout}${stderr}")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat "${shown}")
file(REMOVE "${shown}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${command} exited with ${code}")
endif()
