# Plays tests/app/play-stage.script from a new player on the short-stage data (ShortStageData.cmake:
# stage 1 has 3 floors, each stage one more), stops the run after SECONDS, then starts the game
# again on the same data folder. Checked:
#   - the run: rolls were made; every stage it cleared lost all its blocks ("Stage Clear! n/n" with
#     n = stage + 2, stages in order from 1); stage 1's clear paid and moved on to stage 2, and
#     stage 2 was rolled on; no error line of the roll loop until the stop (others are shown);
#   - the save it left: plain JSON, more coins than a new player's 500 (the clear rewards);
#   - the restart: it loads the stage after the last one cleared (a clear cut short by the stop is
#     finished by the start-up) and never stage 1; no error line of the roll loop.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=play-stage.script -DDATA_DIR=dir -DSETTINGS=short-stage.toml
#         -DSECONDS=80 [-DSEED=save.json] -P CheckPlayStage.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -DSECONDS=... -P CheckPlayStage.cmake")
  endif()
endforeach()

# Runs the game on DATA_DIR; the log (stdout and stderr) goes to out_var and to DATA_DIR/<name>.log.
# RUN_ARGS: further options of the game, joined by "|" (the replay options of tests/CMakeLists.txt).
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/RollLoopErrors.cmake)

function(run_game name out_var)
  execute_process(
    COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "${out}\n${err}")
  file(WRITE "${DATA_DIR}/${name}.log" "${log}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${name} run exited with ${code} (log: ${DATA_DIR}/${name}.log)\n${err}")
  endif()
  # Errors while the game ran; the shut-down after the stop may cut a flow short.
  check_roll_loop_errors("${log}" "${DATA_DIR}/${name}.log" "the ${name} run")
  set(${out_var} "${log}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)
fresh_data_dir("${DATA_DIR}")
run_game(play log --script "${SCRIPT}" --seconds ${SECONDS})

# ---- Rolls and clears, in log order.
string(REGEX MATCHALL "\\[ActionQueueTest\\] HandleDiceRoll called" rolls "${log}")
list(LENGTH rolls rollCount)
if(rollCount LESS 2)
  message(FATAL_ERROR "${rollCount} rolls in ${SECONDS} s: expected a stage cleared and the next one played")
endif()
string(REGEX MATCHALL "\\[GroundManager\\] Stage Clear! [0-9]+/[0-9]+ blocks destroyed" clears "${log}")
set(stage 0)
foreach(clear IN LISTS clears)
  math(EXPR stage "${stage} + 1")
  math(EXPR floors "${stage} + 2")
  string(REGEX MATCH "([0-9]+)/([0-9]+)" _ "${clear}")
  if(NOT CMAKE_MATCH_1 EQUAL floors OR NOT CMAKE_MATCH_2 EQUAL floors)
    message(FATAL_ERROR "clear ${stage}: \"${clear}\", expected all ${floors} blocks of stage ${stage} broken")
  endif()
endforeach()
if(stage LESS 1)
  message(FATAL_ERROR "no stage was cleared in ${SECONDS} s (${rollCount} rolls)")
endif()
foreach(line "[StageManager] Stage 1 is ready" "[StageManager] Saved pending stage clear: Stage 1"
             "[StageManager] Stage clear reward received" "[StageManager] Advanced to next stage: 2"
             "[StageManager] Stage 2 is ready")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the run never logged \"${line}\" (log: ${DATA_DIR}/play.log)")
  endif()
endforeach()
string(FIND "${log}" "[StageManager] Stage 2 is ready" stage2At)
string(SUBSTRING "${log}" ${stage2At} -1 onStage2)
string(FIND "${onStage2}" "[ActionQueueTest] HandleDiceRoll called" rollOn2)
if(rollOn2 EQUAL -1)
  message(FATAL_ERROR "stage 2 started and was never rolled on")
endif()
string(REGEX MATCHALL "Saved pending stage clear: Stage [0-9]+" pending "${log}")
list(GET pending -1 lastPending)
string(REGEX MATCH "[0-9]+$" lastCleared "${lastPending}")
if(NOT lastCleared EQUAL stage)
  message(FATAL_ERROR "the last clear saved is of stage ${lastCleared}, the log shows ${stage} stages cleared")
endif()

# ---- The save at the stop (plain JSON: the settings switch encryption off).
set(saveFile "${DATA_DIR}/SaveFile.dat")
if(NOT EXISTS "${saveFile}")
  message(FATAL_ERROR "no save at ${saveFile}")
endif()
file(READ "${saveFile}" save)
string(JSON coinCoefficient GET "${save}" UserData Inventory Coin_A coefficient)
string(JSON coinMagnitude GET "${save}" UserData Inventory Coin_A magnitude)
string(REGEX REPLACE "\\..*$" "" coinWhole "${coinCoefficient}")
if(coinMagnitude EQUAL 0 AND coinWhole LESS_EQUAL 500)
  message(FATAL_ERROR "the save holds ${coinCoefficient} coins: the clear rewards were not paid")
endif()

# ---- The restart loads the next stage.
# (The stage scene's objects can be found while the splash still holds it back: wait for the splash
# to go first.)
file(WRITE "${DATA_DIR}/restart.script"
     "await SplashCanvas/LoadingSlider 60\ngone SplashCanvas 60\nawait BaseCanvas/UI_Stage/RollDiceButton 60\nwait 1\nquit\n")
run_game(restart restartLog --script "${DATA_DIR}/restart.script")
math(EXPR next "${lastCleared} + 1")
string(FIND "${restartLog}" "[StageManager] Stage ${next} is ready" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the restart did not load stage ${next} (log: ${DATA_DIR}/restart.log)")
endif()
string(FIND "${restartLog}" "[StageManager] Stage 1 is ready" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the restart went back to stage 1 (log: ${DATA_DIR}/restart.log)")
endif()
file(READ "${saveFile}" save)
string(JSON savedStage GET "${save}" UserData StageRecord Stage)
if(NOT savedStage EQUAL next)
  message(FATAL_ERROR "after the restart the save is at stage ${savedStage}, expected ${next}")
endif()
message(STATUS "${rollCount} rolls, ${stage} stages cleared; the restart loaded stage ${next}")
