# Plays cheat-menu.script from the finished-onboarding save (SEED) and checks what the tester did:
# the menu opened once from its launcher, "-" with -4 raised the stars from 1 to 5, the dice fixed
# to 3 and 5 were used by the next roll, and the save written at quit holds the 5 stars.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=cheat-menu.script -DDATA_DIR=dir -DSETTINGS=plain.toml -DSEED=save.json -P CheckCheatMenu.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS SEED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -DSEED=... -P CheckCheatMenu.cmake")
  endif()
endforeach()
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/../../app/StartSave.cmake)
run_script()
foreach(line "[CheatPopupLauncher] Cheat popup opened successfully."
             "[Cheat] StarCount modified by 4. New value: 5"
             "[DiceManager] Using cheat dice values: [3, 5]")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks \"${line}\"\n${log}")
  endif()
endforeach()
set(saveFile "${DATA_DIR}/SaveFile.dat")
if(NOT EXISTS "${saveFile}")
  message(FATAL_ERROR "no save at ${saveFile}")
endif()
file(READ "${saveFile}" save)
string(JSON stars GET "${save}" UserData StarCount)
if(NOT stars EQUAL 5)
  message(FATAL_ERROR "the save holds ${stars} stars, the menu left 5")
endif()
message(STATUS "the menu added 4 stars (5 saved) and the next roll landed 3 and 5")
