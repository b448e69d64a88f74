# Plays SCRIPT twice, each time in a fresh data folder (from a new player, or from the save SEED when
# given), with the same settings and
# the replay options RUN_ARGS (a seed, simulated time and a start time), and checks that the two
# runs wrote the same log line for line (once the data folder's path and the wall-clock timing
# figures are taken out) and the same save file byte for byte. A replay of a run that did nothing
# would prove nothing: the log must show rolls.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=play-stage.script -DDATA_DIR=dir -DSETTINGS=short-stage.toml
#         "-DRUN_ARGS=--seed|1|--simulated-time|--start-time|2026-12-26T09:00:00.0000000Z"
#         [-DSEED=save.json] -P CheckReplay.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS RUN_ARGS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -DRUN_ARGS=... -P CheckReplay.cmake")
  endif()
endforeach()

string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")

include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)
# Runs the game once into DATA_DIR/<name>; its log, normalised, goes to out_var.
function(replay name out_var)
  set(dir "${DATA_DIR}/${name}")
  fresh_data_dir("${dir}")
  execute_process(
    COMMAND "${PROGRAM}" --headless --verbose --data-dir "${dir}" --settings "${SETTINGS}" ${RUN_ARGS} --script "${SCRIPT}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(WRITE "${dir}/run.log" "${out}\n--- stderr\n${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${name} run exited with ${code} (log: ${dir}/run.log)\n${err}")
  endif()
  set(log "${out}\n--- stderr\n${err}")
  string(REPLACE "${dir}" "<data>" log "${log}")
  # Figures of the wall clock: durations in milliseconds or seconds.
  string(REGEX REPLACE "[0-9]+([.][0-9]+)? ?(ms|s)([^A-Za-z0-9]|$)" "<time>\\3" log "${log}")
  set(${out_var} "${log}" PARENT_SCOPE)
endfunction()

replay(first first)
replay(second second)

string(REGEX MATCHALL "\\[ActionQueueTest\\] HandleDiceRoll called" rolls "${first}")
list(LENGTH rolls rollCount)
if(rollCount LESS 2)
  message(FATAL_ERROR "the run made ${rollCount} rolls: nothing worth replaying (log: ${DATA_DIR}/first/run.log)")
endif()

if(NOT first STREQUAL second)
  # The first line that differs, with its number.
  string(REPLACE ";" "<semicolon>" first "${first}")
  string(REPLACE ";" "<semicolon>" second "${second}")
  string(REPLACE "\n" ";" firstLines "${first}")
  string(REPLACE "\n" ";" secondLines "${second}")
  list(LENGTH firstLines n1)
  list(LENGTH secondLines n2)
  set(line 0)
  while(line LESS n1 AND line LESS n2)
    list(GET firstLines ${line} a)
    list(GET secondLines ${line} b)
    if(NOT a STREQUAL b)
      break()
    endif()
    math(EXPR line "${line} + 1")
  endwhile()
  math(EXPR shown "${line} + 1")
  set(a "(the log ends)")
  set(b "(the log ends)")
  if(line LESS n1)
    list(GET firstLines ${line} a)
  endif()
  if(line LESS n2)
    list(GET secondLines ${line} b)
  endif()
  message(FATAL_ERROR "the two runs' logs differ at line ${shown} (${n1} and ${n2} lines):\n  first:  ${a}\n  second: ${b}\n"
                      "(logs: ${DATA_DIR}/first/run.log, ${DATA_DIR}/second/run.log)")
endif()

foreach(name first second)
  if(NOT EXISTS "${DATA_DIR}/${name}/SaveFile.dat")
    message(FATAL_ERROR "the ${name} run left no save file")
  endif()
  file(SHA256 "${DATA_DIR}/${name}/SaveFile.dat" hash_${name})
endforeach()
if(NOT hash_first STREQUAL hash_second)
  message(FATAL_ERROR "the two runs' save files differ (${DATA_DIR}/first/SaveFile.dat, ${DATA_DIR}/second/SaveFile.dat)")
endif()
message(STATUS "two runs of ${rollCount} rolls: the same log and the same save")
