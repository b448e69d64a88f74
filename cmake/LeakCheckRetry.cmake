# run_until_the_leak_checker_looks(COMMAND...): runs the command (a program of the sanitizer
# build, usually under xvfb-run) in the folder WORKING_DIR when the caller has it set, and sets
# `code`, `stdout` and `stderr` in the caller's scope. When the caller has DATA_DIR set and
# fresh_data_dir defined (tests/app/StartSave.cmake), each play starts from a fresh DATA_DIR.
#
# The leak checker looks at the end of every run of the sanitizer build. Now and then it cannot
# look at all: its tracer, which stops the run's threads to look, crashes ("Tracer caught signal
# 11", then "LeakSanitizer has encountered a fatal error"), which says nothing of the program. Such
# a run is played again from the start, up to two more times. A leak it finds fails as always.
function(run_until_the_leak_checker_looks)
  if(NOT DEFINED WORKING_DIR)
    set(WORKING_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  foreach(attempt 1 2 3)
    if(DEFINED DATA_DIR AND COMMAND fresh_data_dir)
      fresh_data_dir("${DATA_DIR}")
    endif()
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORKING_DIR}"
                    RESULT_VARIABLE run_code OUTPUT_VARIABLE run_stdout ERROR_VARIABLE run_stderr)
    if(run_code EQUAL 0 OR NOT run_stderr MATCHES "LeakSanitizer has encountered a fatal error")
      break()
    endif()
    if(attempt LESS 3)
      message(STATUS "the leak checker could not look at the run: playing it again")
    endif()
  endforeach()
  set(code "${run_code}" PARENT_SCOPE)
  set(stdout "${run_stdout}" PARENT_SCOPE)
  set(stderr "${run_stderr}" PARENT_SCOPE)
endfunction()
