# cmake -DPROGRAM=... -DXVFB_RUN=... -P CheckPlantedLeak.cmake: runs the planted-leak program in a
# window (PlantedLeakInAWindow.cpp) and requires the leak check to fail the run with a report of
# exactly the planted block: the project's own leak is reported, the window's libraries are not.
execute_process(COMMAND ${XVFB_RUN} -a ${PROGRAM} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
message("${all}")
if(NOT all MATCHES "planted leak: window opened, drawn and closed")
  message(FATAL_ERROR "The planted-leak program did not get through its window (exit ${code}).")
endif()
if(code EQUAL 0)
  message(FATAL_ERROR "The run with a planted leak exited 0: the leak check did not report it.")
endif()
if(NOT all MATCHES "LeakSanitizer: detected memory leaks" OR NOT all MATCHES "PlantTheProjectsOwnLeak")
  message(FATAL_ERROR "The run failed (exit ${code}) without a leak report naming PlantTheProjectsOwnLeak.")
endif()
if(NOT all MATCHES "SUMMARY: AddressSanitizer: 48 byte\\(s\\) leaked in 1 allocation\\(s\\)")
  message(FATAL_ERROR "The leak report holds more than the planted block: a library's allocations are reported too.")
endif()
