# fresh_data_dir(DIR): empties DIR for a run; when SEED is set (a save file, usually the finished
# onboarding of tests/app/onboarded-save.json, passed as -DSEED=...), it is copied in as the
# player's save, so that the run starts from that player instead of a new one.
function(fresh_data_dir dir)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  if(DEFINED SEED AND NOT SEED STREQUAL "")
    if(NOT EXISTS "${SEED}")
      message(FATAL_ERROR "the starting save ${SEED} does not exist")
    endif()
    file(COPY_FILE "${SEED}" "${dir}/SaveFile.dat")
  endif()
endfunction()

# run_script(): plays SCRIPT headless with PROGRAM in a fresh DATA_DIR (fresh_data_dir), with
# SETTINGS and the extra RUN_ARGS (a list), as the caller has them set. The output is kept in
# DATA_DIR/run.log for a look after a failure and set as `log` in the caller's scope; an exit other
# than 0 fails the check with the output.
function(run_script)
  fresh_data_dir("${DATA_DIR}")
  execute_process(
    COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS}
            --script "${SCRIPT}"
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(output "${stdout}\n${stderr}")
  file(WRITE "${DATA_DIR}/run.log" "${output}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "quillfen exited with ${code}\n${output}")
  endif()
  set(log "${output}" PARENT_SCOPE)
endfunction()

# run_in_window(COMMAND...): plays the game's command line (xvfb-run and the game) in a fresh
# DATA_DIR (fresh_data_dir), in the folder WORKING_DIR when the caller has it set, and sets `code`,
# `stdout` and `stderr` in the caller's scope. In the sanitizer build the leak checker looks at the
# end of every run; when it cannot look at all ("LeakSanitizer has encountered a fatal error": it
# failed to stop the run's threads, which says nothing of the game), the run is played once more
# from the start. A leak it finds fails the run as always.
function(run_in_window)
  if(NOT DEFINED WORKING_DIR)
    set(WORKING_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  foreach(attempt 1 2)
    fresh_data_dir("${DATA_DIR}")
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORKING_DIR}"
                    RESULT_VARIABLE run_code OUTPUT_VARIABLE run_stdout ERROR_VARIABLE run_stderr)
    if(run_code EQUAL 0 OR NOT run_stderr MATCHES "LeakSanitizer has encountered a fatal error")
      break()
    endif()
    message(STATUS "the leak checker could not stop the run's threads: playing the run once more")
  endforeach()
  set(code "${run_code}" PARENT_SCOPE)
  set(stdout "${run_stdout}" PARENT_SCOPE)
  set(stderr "${run_stderr}" PARENT_SCOPE)
endfunction()
