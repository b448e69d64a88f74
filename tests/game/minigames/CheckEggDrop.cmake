# Plays egg-drop.script from the finished onboarding (SEED) and checks from the log and the save:
#   - the nine taps spend 9 of the 10 Event_EggDrop items (the popup's count reads 1);
#   - nine eggs are counted ("egg counted" lines), each colour paying one reward per need count
#     (3 for red, blue and purple, 5 for rainbow: RED_NEED, RAINBOW_NEED);
#   - the flock came back (the script awaits the containers) and the tapped list is empty in the
#     save written at quit.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=egg-drop.script -DDATA_DIR=dir -DSETTINGS=plain.toml -DSEED=save.json
#         -DRED_NEED=3 -DRAINBOW_NEED=5 -P CheckEggDrop.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS SEED RED_NEED RAINBOW_NEED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -DSEED=... "
                        "-DRED_NEED=... -DRAINBOW_NEED=... -P CheckEggDrop.cmake")
  endif()
endforeach()
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/../../app/StartSave.cmake)
run_script()
if(NOT log MATCHES "Popup_Event_EggDrop\\(Clone\\)/Panel/MyItemCountText: 1\n")
  message(FATAL_ERROR "the nine taps did not leave 1 of the 10 items\n${log}")
endif()
string(REGEX MATCHALL "\\[Event_EggDrop\\] [A-Za-z]+ egg counted" counted "${log}")
list(LENGTH counted eggs)
if(NOT eggs EQUAL 9)
  message(FATAL_ERROR "expected 9 eggs counted, got ${eggs}\n${log}")
endif()
foreach(colour Red Blue Purple Rainbow)
  string(REGEX MATCHALL "\\[Event_EggDrop\\] ${colour} egg counted" c "${log}")
  string(REGEX MATCHALL "\\[Event_EggDrop\\] ${colour} reward paid" p "${log}")
  list(LENGTH c n)
  list(LENGTH p paid)
  set(need ${RED_NEED})
  if(colour STREQUAL "Rainbow")
    set(need ${RAINBOW_NEED})
  endif()
  math(EXPR expected "${n} / ${need}")
  if(NOT paid EQUAL expected)
    message(FATAL_ERROR "${colour}: ${n} eggs should pay ${expected} rewards, ${paid} were paid\n${log}")
  endif()
endforeach()
file(READ "${DATA_DIR}/SaveFile.dat" save)
string(JSON records GET "${save}" UserData EventRecordMap)
string(JSON clicked ERROR_VARIABLE missing GET "${records}" Event_EggDrop_v1 CustomData ClickedChickens)
if(NOT missing STREQUAL "NOTFOUND" OR NOT clicked STREQUAL "")
  message(FATAL_ERROR "the tapped list was not cleared: \"${clicked}\" ${missing}\n${save}")
endif()
