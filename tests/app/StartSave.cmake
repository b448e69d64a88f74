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
