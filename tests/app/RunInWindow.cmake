# One scripted run of the game in a real window under its own virtual display: plays SCRIPT with
# PROGRAM from SEED (a save; none: a new player) in a fresh DATA_DIR, with SETTINGS when given, a
# window of WINDOW pixels (the game's own size when not given) on a virtual screen of SCREEN
# (WxHxDEPTH, xvfb-run's own when not given). Its draws are seeded, so that every run meets the
# same rivals, bots and free boosters. SHOT, when given, is the file the last frame is written to;
# the run fails when it is left empty.
#
# The whole output is kept in DATA_DIR/run.log. A failed run prints its error output (the script's
# error line, a sanitizer's report) rather than the whole log, so that the cause is what shows.
#
#   cmake -DPROGRAM=quillfen -DXVFB_RUN=xvfb-run -DSCRIPT=... -DDATA_DIR=... [-DSEED=save.json]
#         [-DSETTINGS=...] [-DWINDOW=WxH] [-DSCREEN=WxHxD] [-DSHOT=last.png]
#         -P RunInWindow.cmake
foreach(var PROGRAM XVFB_RUN SCRIPT DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunInWindow.cmake needs -D${var}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)

set(args --frames 100000 --verbose --seed 1 --data-dir "${DATA_DIR}" --script "${SCRIPT}")
if(DEFINED SETTINGS)
  list(APPEND args --settings "${SETTINGS}")
endif()
if(DEFINED WINDOW)
  list(APPEND args --window "${WINDOW}")
endif()
if(DEFINED SHOT)
  file(REMOVE "${SHOT}")
  list(APPEND args --screenshot "${SHOT}")
endif()
set(server "")
if(DEFINED SCREEN)
  set(server -s "-screen 0 ${SCREEN}")
endif()

run_until_the_leak_checker_looks("${XVFB_RUN}" -a ${server} "${PROGRAM}" ${args})
file(WRITE "${DATA_DIR}/run.log" "${stdout}\n${stderr}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "quillfen exited with ${code} (the whole log is in ${DATA_DIR}/run.log)\n${stderr}")
endif()
if(DEFINED SHOT)
  set(size 0)
  if(EXISTS "${SHOT}")
    file(SIZE "${SHOT}" size)
  endif()
  if(size EQUAL 0)
    message(FATAL_ERROR "the run left no last frame in ${SHOT} (see ${DATA_DIR}/run.log)")
  endif()
endif()
