# Plays tests/app/rolls.script in a fresh data folder (SEED, when given, copied in as the save
# file first) and checks that every roll the buttons let
# through was counted and paid, and that the save written at quit agrees:
#   - each request ("HandleDiceRoll called") sent one "m_dice" event, "cnt" 1, 2, ... in order,
#     and ran to its end (all but the last, which the quit may cut short after it was paid);
#   - the rolls before the multiplier tap cost 1, those after it cost 2 (at least one of each);
#   - each roll found the dice the previous one left ("Current dice" falls by what was paid);
#   - the save: "DiceRollCount" is the number of rolls, the dice are what the last roll left,
#     "DiceResultMultiplier" is 2.
# It checks counting and paying only: what the dice show and how long a roll takes do not matter.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=rolls.script -DDATA_DIR=dir -DSETTINGS=plain.toml [-DSEED=save.json] -P CheckScriptedRolls.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -P CheckScriptedRolls.cmake")
  endif()
endforeach()

# RUN_ARGS: further options of the game, joined by "|" (the replay options of tests/CMakeLists.txt).
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")

include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)
run_script()

# ---- The log: requests, the dice each found and what each cost.
string(REGEX MATCHALL "\\[ActionQueueTest\\] HandleDiceRoll called" requests "${log}")
list(LENGTH requests requestCount)
string(REGEX MATCHALL "\\[ActionQueueTest\\] Entire dice roll sequence completed" completed "${log}")
list(LENGTH completed completedCount)
string(REGEX MATCHALL "\\[ActionQueueTest\\] Current dice: [0-9]+, required: [0-9]+" checks "${log}")
list(LENGTH checks checkCount)
if(requestCount EQUAL 0)
  message(FATAL_ERROR "no roll was requested\n${log}")
endif()
math(EXPR mustEnd "${requestCount} - 1")
if(NOT checkCount EQUAL requestCount OR completedCount LESS mustEnd OR completedCount GREATER requestCount)
  message(FATAL_ERROR "${requestCount} roll requests, ${checkCount} dice checks, ${completedCount} rolls ended: "
                      "every request is checked and runs to its end (the last may be cut by the quit)\n${log}")
endif()

# ---- The journal: one "m_dice" per request, counted 1, 2, ...
set(journal "${DATA_DIR}/analytics.jsonl")
if(NOT EXISTS "${journal}")
  message(FATAL_ERROR "no analytics journal at ${journal}")
endif()
file(STRINGS "${journal}" lines)
set(multipliers "")
set(cnt 0)
foreach(line IN LISTS lines)
  string(JSON event ERROR_VARIABLE bad GET "${line}" event)
  if(bad)
    message(FATAL_ERROR "a journal line that is not an event: ${line}")
  endif()
  string(JSON backend GET "${line}" backend)
  if(NOT event STREQUAL "m_dice" OR NOT backend STREQUAL "cloud_analytics")
    continue()
  endif()
  math(EXPR cnt "${cnt} + 1")
  string(JSON got GET "${line}" params cnt)
  string(JSON m GET "${line}" params diceMultiplier)
  if(NOT got EQUAL cnt)
    message(FATAL_ERROR "m_dice number ${cnt} has \"cnt\" ${got}: ${line}")
  endif()
  list(APPEND multipliers ${m})
endforeach()
if(NOT cnt EQUAL requestCount)
  message(FATAL_ERROR "${requestCount} roll requests sent ${cnt} m_dice events")
endif()

# Multipliers: 1 until the multiplier tap, 2 after it.
set(phase 1)
set(atOne 0)
set(atTwo 0)
foreach(m IN LISTS multipliers)
  if(m EQUAL 2)
    set(phase 2)
    math(EXPR atTwo "${atTwo} + 1")
  elseif(m EQUAL 1 AND phase EQUAL 1)
    math(EXPR atOne "${atOne} + 1")
  else()
    message(FATAL_ERROR "roll multipliers ${multipliers}: expected 1s, then 2s after the multiplier tap")
  endif()
endforeach()
if(atOne EQUAL 0 OR atTwo EQUAL 0)
  message(FATAL_ERROR "roll multipliers ${multipliers}: expected rolls at x1 and, after the multiplier tap, at x2\n${log}")
endif()

# Paying: each check required the roll's multiplier and found what the roll before it left.
set(expectedDice "")
set(index 0)
foreach(check IN LISTS checks)
  string(REGEX MATCH "Current dice: ([0-9]+), required: ([0-9]+)" _ "${check}")
  set(dice ${CMAKE_MATCH_1})
  set(required ${CMAKE_MATCH_2})
  list(GET multipliers ${index} m)
  if(NOT required EQUAL m)
    message(FATAL_ERROR "roll ${index} required ${required} dice at multiplier ${m}")
  endif()
  if(NOT expectedDice STREQUAL "" AND NOT dice EQUAL expectedDice)
    message(FATAL_ERROR "roll ${index} found ${dice} dice, the roll before it left ${expectedDice}: ${checks}")
  endif()
  math(EXPR expectedDice "${dice} - ${required}")
  math(EXPR index "${index} + 1")
endforeach()

# ---- The save written at quit (plain JSON: the settings switch encryption off).
set(saveFile "${DATA_DIR}/SaveFile.dat")
if(NOT EXISTS "${saveFile}")
  message(FATAL_ERROR "no save at ${saveFile}")
endif()
file(READ "${saveFile}" save)
string(JSON rollCount GET "${save}" UserData CountRecordMap DiceRollCount)
string(JSON savedMultiplier GET "${save}" UserData DiceResultMultiplier)
string(JSON diceCoefficient GET "${save}" UserData Inventory Dice coefficient)
string(JSON diceMagnitude GET "${save}" UserData Inventory Dice magnitude)
string(REGEX REPLACE "\\.0*$" "" savedDice "${diceCoefficient}")
if(NOT rollCount EQUAL requestCount)
  message(FATAL_ERROR "the save counts ${rollCount} rolls, ${requestCount} were made")
endif()
if(NOT diceMagnitude EQUAL 0 OR NOT savedDice EQUAL expectedDice)
  message(FATAL_ERROR "the save holds dice ${diceCoefficient} (magnitude ${diceMagnitude}), the rolls left ${expectedDice}")
endif()
if(NOT savedMultiplier EQUAL 2)
  message(FATAL_ERROR "the save's DiceResultMultiplier is ${savedMultiplier}, the last roll was at x2")
endif()
message(STATUS "${requestCount} rolls at multipliers ${multipliers}; ${expectedDice} dice saved")
