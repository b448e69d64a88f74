# Runs quillfen headless on scripts in one fresh data folder, in order, each run after the last has
# quit; SEED, when given, is copied in as the save file first. Fails on the first run that fails.
#
#   cmake -DPROGRAM=quillfen -DDATA_DIR=dir -DSETTINGS=plain.toml [-DSEED=save.json] -DSCRIPTS=a.script|b.script
#         -P CheckHudScripts.cmake
foreach(var PROGRAM DATA_DIR SETTINGS SCRIPTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DDATA_DIR=... -DSETTINGS=... -DSCRIPTS=... -P CheckHudScripts.cmake")
  endif()
endforeach()
# RUN_ARGS: further options of the game, joined by "|" (the replay options of tests/CMakeLists.txt).
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
if(DEFINED SEED)
  file(COPY_FILE "${SEED}" "${DATA_DIR}/SaveFile.dat")
endif()
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
foreach(script IN LISTS SCRIPTS)
  execute_process(
    COMMAND "${PROGRAM}" --headless --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS} --script "${script}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${script}: quillfen exited with ${code}\n${out}\n${err}")
  endif()
endforeach()
