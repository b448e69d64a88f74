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

# The runs of the sanitizer build are played again when the leak checker could not look at their
# end: run_until_the_leak_checker_looks(COMMAND...), with a fresh DATA_DIR for each play.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/LeakCheckRetry.cmake)
