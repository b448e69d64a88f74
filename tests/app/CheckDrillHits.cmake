# Plays tests/app/drill-hits.script from a new player on the shipped data and checks that every
# jump is one hit: two rolls of the faces 3 and 4 (seven jumps each) leave the top block of stage 1
# with its full health minus 14 hits, as the save's BlockLeftHp says. The full health and the hit
# are read from the shipped Config sheet (stage 1, floor 0: Balance_Base_Attack times
# Balance_Stage_HP_Multiplier; a hit: Balance_Base_Attack at the roll multiplier 1). Also: both
# rolls summed 7, the script's "items" line shows the two dice spent, no error line of the roll loop until the quit.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=drill-hits.script -DCONFIG=content/GameData/Config.tsv
#         -DDATA_DIR=dir -DSETTINGS=plain.toml [-DSEED=save.json] -P CheckDrillHits.cmake
foreach(var PROGRAM SCRIPT CONFIG DATA_DIR SETTINGS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DCONFIG=... -DDATA_DIR=... -DSETTINGS=... -P CheckDrillHits.cmake")
  endif()
endforeach()

# RUN_ARGS: further options of the game, joined by "|" (the replay options of tests/CMakeLists.txt).
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/RollLoopErrors.cmake)

function(config_value key out_var)
  file(READ "${CONFIG}" text)
  if(NOT text MATCHES "\n[0-9]+\t${key}\t([0-9]+)[\r\n]")
    message(FATAL_ERROR "${CONFIG}: no whole-number row for ${key}")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
config_value(Balance_Base_Attack attack)
config_value(Balance_Stage_HP_Multiplier hpMultiplier)
math(EXPR expected "${attack} * ${hpMultiplier} - 14 * ${attack}")

include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)
fresh_data_dir("${DATA_DIR}")
execute_process(
  COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS} --script "${SCRIPT}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "${out}\n${err}")
file(WRITE "${DATA_DIR}/run.log" "${log}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "quillfen exited with ${code} (log: ${DATA_DIR}/run.log)\n${err}")
endif()
check_roll_loop_errors("${log}" "${DATA_DIR}/run.log" "the run")
string(REGEX MATCHALL "\\[ActionQueueTest\\] All dice rolled - sum: [0-9]+" sums "${log}")
if(NOT sums STREQUAL "[ActionQueueTest] All dice rolled - sum: 7;[ActionQueueTest] All dice rolled - sum: 7")
  message(FATAL_ERROR "expected two rolls of sum 7, got: ${sums}")
endif()
# A new player's 30 dice less the two rolls; the 500 coins and whatever the hits dropped.
string(REGEX MATCH "\\[Script\\] items Coin_A=([0-9]+) Dice=([0-9]+) Shield=([0-9]+)" items "${log}")
if(NOT items OR CMAKE_MATCH_1 LESS 500 OR NOT CMAKE_MATCH_2 EQUAL 28 OR NOT CMAKE_MATCH_3 EQUAL 0)
  message(FATAL_ERROR "expected \"[Script] items Coin_A=<500 or more> Dice=28 Shield=0\", got \"${items}\"")
endif()

# The save's BlockLeftHp is coefficient x 1000^magnitude; written as a decimal, shifted by hand.
file(READ "${DATA_DIR}/SaveFile.dat" save)
string(JSON coefficient GET "${save}" UserData StageRecord BlockLeftHp coefficient)
string(JSON magnitude GET "${save}" UserData StageRecord BlockLeftHp magnitude)
math(EXPR shift "3 * ${magnitude}")
if(NOT coefficient MATCHES "^([0-9]+)(\\.([0-9]*))?$")
  message(FATAL_ERROR "BlockLeftHp coefficient ${coefficient} is not a plain decimal")
endif()
set(whole "${CMAKE_MATCH_1}")
set(fraction "${CMAKE_MATCH_3}000000000000")
string(SUBSTRING "${fraction}" 0 ${shift} shifted)
string(SUBSTRING "${fraction}" ${shift} 3 rest)
math(EXPR saved "${whole}${shifted}")
if(rest STREQUAL "999")
  math(EXPR saved "${saved} + 1")
elseif(NOT rest STREQUAL "000")
  message(FATAL_ERROR "BlockLeftHp ${coefficient}e${shift} is not a whole number")
endif()
if(NOT saved EQUAL expected)
  message(FATAL_ERROR "BlockLeftHp is ${saved}, expected ${expected} (${attack} x ${hpMultiplier} less 14 hits of ${attack})")
endif()
message(STATUS "two rolls of 7: BlockLeftHp ${saved}")
