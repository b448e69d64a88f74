# The window runs' wrappers (tests/app/RunInWindow.cmake for the scripted runs of the game,
# cmake/RunLeakChecked.cmake for the windowed test programs) play a run again, up to three plays in
# all, only when the leak checker could not look at all: a leak it reports, or a checker that never
# gets to look, still fails. Each case runs a wrapper with fake-xvfb-run.sh in place of the display
# and the program.
#
#   cmake -DWORK=folder -P CheckRetry.cmake
if(NOT DEFINED WORK)
  message(FATAL_ERROR "CheckRetry.cmake needs -DWORK=...")
endif()
set(fake ${CMAKE_CURRENT_LIST_DIR}/fake-xvfb-run.sh)
foreach(wrapper game program)
  if(wrapper STREQUAL "game")
    set(run -DPROGRAM=quillfen -DXVFB_RUN=${fake} -DSCRIPT=none.script -DDATA_DIR=${WORK}/data
            -P ${CMAKE_CURRENT_LIST_DIR}/../RunInWindow.cmake)
  else()
    set(run -P ${CMAKE_CURRENT_LIST_DIR}/../../../cmake/RunLeakChecked.cmake -- ${fake} -a test_program)
  endif()
  # MODE | the wrapper's end: "pass" or "fail" | plays of the program
  foreach(case "clean|pass|1" "tool-once|pass|2" "tool|fail|3" "leak|fail|1")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 mode)
    list(GET case 1 expected)
    list(GET case 2 runs)
    set(count "${WORK}/${wrapper}-${mode}.count")
    file(REMOVE "${count}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env FAKE_MODE=${mode} FAKE_COUNT=${count} ${CMAKE_COMMAND} ${run}
                    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(READ "${count}" played)
    string(STRIP "${played}" played)
    if(expected STREQUAL "fail" AND code EQUAL 0)
      message(FATAL_ERROR "${wrapper} ${mode}: the wrapper passed, expected a failure\n${out}${err}")
    elseif(expected STREQUAL "pass" AND NOT code EQUAL 0)
      message(FATAL_ERROR "${wrapper} ${mode}: the wrapper failed, expected a pass\n${out}${err}")
    endif()
    if(NOT played EQUAL runs)
      message(FATAL_ERROR "${wrapper} ${mode}: the program was played ${played} times, expected ${runs}")
    endif()
    if(mode STREQUAL "leak" AND NOT "${out}${err}" MATCHES "detected memory leaks")
      message(FATAL_ERROR "${wrapper} leak: the failure does not show the leak report\n${out}${err}")
    endif()
  endforeach()
endforeach()
