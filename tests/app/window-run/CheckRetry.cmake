# The window runs' wrapper (RunInWindow.cmake) plays a run once more only when the leak checker
# could not look at all: a leak it reports, or a checker that never gets to look, still fails.
# Each case runs the wrapper with fake-xvfb-run.sh in place of the display and the game.
#
#   cmake -DWORK=folder -P CheckRetry.cmake
if(NOT DEFINED WORK)
  message(FATAL_ERROR "CheckRetry.cmake needs -DWORK=...")
endif()
# MODE | exit code of the wrapper: 0 or "fail" | runs of the game
foreach(case "clean|0|1" "tool-once|0|2" "tool|fail|2" "leak|fail|1")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 mode)
  list(GET case 1 expected)
  list(GET case 2 runs)
  set(count "${WORK}/${mode}.count")
  file(REMOVE "${count}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env FAKE_MODE=${mode} FAKE_COUNT=${count}
            ${CMAKE_COMMAND} -DPROGRAM=quillfen -DXVFB_RUN=${CMAKE_CURRENT_LIST_DIR}/fake-xvfb-run.sh
            -DSCRIPT=none.script -DDATA_DIR=${WORK}/${mode}-data -P ${CMAKE_CURRENT_LIST_DIR}/../RunInWindow.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ "${count}" played)
  string(STRIP "${played}" played)
  if(expected STREQUAL "fail" AND code EQUAL 0)
    message(FATAL_ERROR "${mode}: the wrapper passed, expected a failure\n${out}${err}")
  elseif(expected STREQUAL "0" AND NOT code EQUAL 0)
    message(FATAL_ERROR "${mode}: the wrapper failed, expected a pass\n${out}${err}")
  endif()
  if(NOT played EQUAL runs)
    message(FATAL_ERROR "${mode}: the game was played ${played} times, expected ${runs}")
  endif()
  if(mode STREQUAL "leak" AND NOT err MATCHES "detected memory leaks")
    message(FATAL_ERROR "leak: the failure does not show the leak report\n${err}")
  endif()
endforeach()
