# Plays tests/app/steal-raid.script in a fresh data folder (from the starting save SEED) and checks
# from the log:
#   - the raid logged its reward once, for as many right floors as it logged successes;
#   - the coins were granted while the result popup showed, by exactly the logged reward, and the
#     popup showed that amount;
#   - the close returned to the stage, and nothing more was paid there.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=steal-raid.script -DDATA_DIR=dir -DSETTINGS=plain.toml
#         [-DSEED=save.json] [-DRUN_ARGS=a|b] -P CheckStealRaid.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -P CheckStealRaid.cmake")
  endif()
endforeach()
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")

include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)
run_script()

string(REGEX MATCHALL "Reward Calculation - isSuccess: [A-Za-z]+, allWin: [A-Za-z]+, successCount: [0-9]+, rewardAmount: [0-9]+"
       rewards "${log}")
list(LENGTH rewards rewardCount)
if(NOT rewardCount EQUAL 1)
  message(FATAL_ERROR "expected one reward line, got ${rewardCount}\n${log}")
endif()
string(REGEX MATCH "successCount: ([0-9]+), rewardAmount: ([0-9]+)" _ "${rewards}")
set(right ${CMAKE_MATCH_1})
set(reward ${CMAKE_MATCH_2})
string(REGEX MATCHALL "\\[StealPlayerManager\\] Result: <color=green>SUCCESS" successes "${log}")
list(LENGTH successes successCount)
if(NOT successCount EQUAL right)
  message(FATAL_ERROR "the reward counts ${right} right floors, the log ${successCount} successes\n${log}")
endif()

string(REGEX MATCHALL "\\[Script\\] items Coin_A=[0-9]+" items "${log}")
list(LENGTH items itemCount)
if(NOT itemCount EQUAL 3)
  message(FATAL_ERROR "expected 3 items lines (before, during the result, on the stage), got ${itemCount}\n${log}")
endif()
set(coins "")
foreach(line IN LISTS items)
  string(REGEX MATCH "Coin_A=([0-9]+)" _ "${line}")
  list(APPEND coins ${CMAKE_MATCH_1})
endforeach()
list(GET coins 0 before)
list(GET coins 1 during)
list(GET coins 2 after)
math(EXPR granted "${during} - ${before}")
if(NOT granted EQUAL reward)
  message(FATAL_ERROR "the raid logged a reward of ${reward} coins, ${granted} were granted by the time the result showed\n${log}")
endif()
if(NOT after EQUAL during)
  message(FATAL_ERROR "the coins changed from ${during} to ${after} after the result popup closed\n${log}")
endif()

string(REGEX MATCH "\\[Script\\] read [^\n]*Panel/CoinText: ([0-9,]+)" _ "${log}")
string(REPLACE "," "" shown "${CMAKE_MATCH_1}")
if(NOT shown STREQUAL reward)
  message(FATAL_ERROR "the result popup showed \"${CMAKE_MATCH_1}\", the reward was ${reward}\n${log}")
endif()
message(STATUS "steal raid: ${right} right floors, ${reward} coins granted before the close")
