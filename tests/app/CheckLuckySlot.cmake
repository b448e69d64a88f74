# Plays tests/app/lucky-slot.script for a new player in a fresh data folder, then starts the game
# again on the same folder, and checks from the log's "[Script] items" lines what each Lucky roll
# paid by the payout table (each roll costs one die):
#   - three Dice: +9 dice;
#   - three Coin_2: 375 coin multipliers, paid as coins at stage 1's rate (COIN_UNIT coins each);
#   - three Shields: 9 shields up to the cap (SHIELD_CAP), the rest as dice;
#   - three Attack: the attack raid scene played; while its result popup shows, the raid's coins
#     are already paid: 30 coin units ("Success!") or 15 ("Failed"), as the popup reads, at
#     COIN_UNIT coins each; closing it pays nothing more and the stage comes back;
#   - the second start loads what the first one left.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=lucky-slot.script -DDATA_DIR=dir -DSETTINGS=plain.toml
#         -DCOIN_UNIT=14 -DSHIELD_CAP=3 [-DSEED=save.json] -P CheckLuckySlot.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS COIN_UNIT SHIELD_CAP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -DCOIN_UNIT=... "
                        "-DSHIELD_CAP=... -P CheckLuckySlot.cmake")
  endif()
endforeach()

# RUN_ARGS: further options of the game, joined by "|" (the replay options of tests/CMakeLists.txt).
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")

function(play script out)
  execute_process(
    COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS} --script "${script}"
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(log "${stdout}\n${stderr}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "quillfen exited with ${code}\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

# The holdings of every "items" line, as "coins;dice;shields" entries.
function(holdings log out)
  string(REGEX MATCHALL "\\[Script\\] items Coin_A=[0-9]+ Dice=[0-9]+ Shield=[0-9]+" lines "${log}")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "Coin_A=([0-9]+) Dice=([0-9]+) Shield=([0-9]+)" _ "${line}")
    list(APPEND result "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)
fresh_data_dir("${DATA_DIR}")
play("${SCRIPT}" first)
file(WRITE "${DATA_DIR}/first.log" "${first}")
holdings("${first}" steps)
list(LENGTH steps count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "expected 6 items lines (before and after each of the four rolls, and while the raid's result "
                      "shows), got ${count}: ${steps}\n${first}")
endif()
if(NOT first MATCHES "\\[Script\\] read [^\n]*PopupResult_Attack\\(Clone\\)/Panel/ResultText: (Success!|Failed)")
  message(FATAL_ERROR "the attack raid showed no result\n${first}")
endif()
if(CMAKE_MATCH_1 STREQUAL "Success!")
  math(EXPR raidCoins "30 * ${COIN_UNIT}")
else()
  math(EXPR raidCoins "15 * ${COIN_UNIT}")
endif()

set(previous "")
set(index 0)
# What each roll changes: coins, dice, shields.
math(EXPR coins375 "375 * ${COIN_UNIT}")
math(EXPR shieldOverflow "9 - ${SHIELD_CAP} - 1")
set(expected "0,8,0" "${coins375},-1,0" "0,${shieldOverflow},${SHIELD_CAP}" "${raidCoins},-1,0" "0,0,0")
set(names "three Dice" "three Coin_2" "three Shields" "three Attack" "the result popup's close")
foreach(step IN LISTS steps)
  string(REPLACE "," ";" now "${step}")
  if(index GREATER 0)
    math(EXPR roll "${index} - 1")
    list(GET expected ${roll} want)
    list(GET names ${roll} name)
    string(REPLACE "," ";" want "${want}")
    set(got "")
    foreach(k RANGE 2)
      list(GET now ${k} a)
      list(GET previous ${k} b)
      math(EXPR d "${a} - ${b}")
      list(APPEND got ${d})
    endforeach()
    if(NOT "${got}" STREQUAL "${want}")
      message(FATAL_ERROR "${name}: coins, dice, shields changed by ${got}, not ${want} (holdings ${steps})\n${first}")
    endif()
  endif()
  set(previous "${now}")
  math(EXPR index "${index} + 1")
endforeach()
if(NOT first MATCHES "Popup Closed")
  message(FATAL_ERROR "the attack raid's result popup did not close\n${first}")
endif()
if(first MATCHES "\\[SlotManager\\] The Lucky slot did not finish")
  message(FATAL_ERROR "a Lucky roll ran into the time bound\n${first}")
endif()

# The second start loads what the first one left.
file(WRITE "${DATA_DIR}/second.script" "await BaseCanvas/UI_Stage/RollDiceButton 60\nitems\nquit\n")
play("${DATA_DIR}/second.script" second)
holdings("${second}" loaded)
list(GET steps 5 last)
if(NOT "${loaded}" STREQUAL "${last}")
  message(FATAL_ERROR "the second start holds ${loaded}, not ${last}\n${second}")
endif()
message(STATUS "Lucky rolls paid as the table says: holdings ${steps}; the second start loaded ${loaded}")
