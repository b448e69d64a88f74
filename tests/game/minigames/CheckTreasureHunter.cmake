# Plays treasure-hunter.script and then treasure-hunter-again.script on the same data folder,
# starting from SEED (a finished onboarding whose egg drop is over, so the treasure hunter runs):
#   - the first run lays out a round of three treasures and breaks three blocks;
#   - the second restores that round (the three cells broken, a silhouette on the stand of every
#     treasure not found yet), spends the remaining items and opens the lack-item popup when none
#     is left, breaking nothing (the script checks the blocks and the popup).
#
# Both runs are simulated (RUN_ARGS), the first from FIRST_START, the second an hour later
# (LATER_START), so that the second finds the instance the first started.
#
#   cmake -DPROGRAM=quillfen -DSCRIPTS=dir -DDATA_DIR=dir -DSETTINGS=plain.toml -DSEED=save.json
#         -DRUN_ARGS="--seed|1|--simulated-time" -DFIRST_START=... -DLATER_START=... -P CheckTreasureHunter.cmake
foreach(var PROGRAM SCRIPTS DATA_DIR SETTINGS SEED FIRST_START LATER_START)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPTS=... -DDATA_DIR=... -DSETTINGS=... -DSEED=... "
                        "-P CheckTreasureHunter.cmake")
  endif()
endforeach()
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/../../app/StartSave.cmake)
fresh_data_dir("${DATA_DIR}")
function(play script start out)
  execute_process(
    COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS}
            --start-time "${start}" --script "${script}"
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(log "${stdout}\n${stderr}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "quillfen exited with ${code} on ${script}\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()
play("${SCRIPTS}/treasure-hunter.script" "${FIRST_START}" first)
file(WRITE "${DATA_DIR}/first.log" "${first}")
if(NOT first MATCHES "\\[Event_TreasureHunterManager\\] Placed 3 treasures")
  message(FATAL_ERROR "no round of three treasures was laid out\n${first}")
endif()
string(REGEX MATCHALL "\\[Event_TreasureHunterManager\\] Block [0-9]+ clicked!" broken "${first}")
list(LENGTH broken count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected 3 broken blocks, got ${count}\n${first}")
endif()
string(REGEX MATCHALL "Treasure found at" found "${first}")
list(LENGTH found foundCount)
play("${SCRIPTS}/treasure-hunter-again.script" "${LATER_START}" second)
file(WRITE "${DATA_DIR}/second.log" "${second}")
if(NOT second MATCHES "\\[Event_TreasureHunterManager\\] Loaded 3 treasures, 3 destroyed blocks, ${foundCount} found treasures")
  message(FATAL_ERROR "the round was not restored with its 3 broken cells and ${foundCount} found treasures\n${second}")
endif()
string(REGEX MATCHALL "Created silhouette on stand [0-2]," silhouettes "${second}")
list(LENGTH silhouettes shown)
math(EXPR expected "3 - ${foundCount}")
if(NOT shown EQUAL expected)
  message(FATAL_ERROR "expected ${expected} silhouettes after the restart, got ${shown}\n${second}")
endif()
if(NOT second MATCHES "Event_TreasureHunterUI/MyItemCountText: 0\n")
  message(FATAL_ERROR "the ten items were not all spent\n${second}")
endif()
