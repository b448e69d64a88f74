# Plays tests/app/onboarding.script from a new player in a fresh data folder: first for SPLIT
# seconds (a player who quits midway), then again on the same folder until the onboarding's end
# (SECONDS at most), then a third, later start. Checked:
#   - the first run starts the onboarding from its first action and runs the actions in order, each
#     once ("[Onboarding] Step i/n"), and quits midway (the save holds a position, no milestone 999);
#   - the second run resumes at the saved action, runs the rest in order to the last one, and
#     "[Onboarding] Completed"; its save holds every milestone, position -1 and no wait, an upgrade
#     bought and a shield; in the steal raid it pointed at a floor of each row and at the result's
#     close button, each pointer found its target and ended on the player's tap;
#   - every highlight either run showed ended on the player's tap and was recorded (none lost its
#     overlay first), the star track's close button after the upgrade among them (Close_Upgrade);
#   - neither run logs an error of the onboarding or of a tutorial step (the one kind allowed: a
#     pointer whose target the raid scene lacks, skipped as designed), and the quit, also in the
#     middle of a step, logs neither an error nor a warning of them;
#   - the later start runs no action and shows every control of the stage HUD.
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=onboarding.script -DDATA_DIR=dir -DSETTINGS=plain.toml
#         -DSPLIT=40 -DSECONDS=400 [-DRUN_ARGS=...] -P CheckOnboarding.cmake
foreach(var PROGRAM SCRIPT DATA_DIR SETTINGS SPLIT SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DSETTINGS=... -DSPLIT=... "
                        "-DSECONDS=... -P CheckOnboarding.cmake")
  endif()
endforeach()
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)

function(run_game name out_var)
  execute_process(
    COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "${out}\n${err}")
  file(WRITE "${DATA_DIR}/${name}.log" "${log}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${name} run exited with ${code} (log: ${DATA_DIR}/${name}.log)\n${err}")
  endif()
  # Errors of the onboarding and the tutorial steps while the game ran.
  string(FIND "${log}" "[Quillfen] Stopped after" stopAt)
  string(SUBSTRING "${log}" 0 ${stopAt} running)
  string(REGEX MATCHALL "(^|\n)error: [^\n]*\\[(Onboarding|Tutorial|TutorialHelper|TutorialDataLoader)\\][^\n]*" errors "${running}")
  list(FILTER errors EXCLUDE REGEX "ShowPointerOnly: Target not found")
  if(errors)
    message(FATAL_ERROR "the ${name} run logged errors of the onboarding (log: ${DATA_DIR}/${name}.log):\n${errors}")
  endif()
  # The quit is no failure of the step it cuts off.
  set(quitting "")
  if(stopAt GREATER -1)
    string(SUBSTRING "${log}" ${stopAt} -1 quitting)
  endif()
  string(REGEX MATCHALL "(^|\n)(error|warning): [^\n]*\\[(Onboarding|Tutorial|TutorialHelper)\\][^\n]*" quitErrors
         "${quitting}")
  if(quitErrors)
    message(FATAL_ERROR "the ${name} run's quit logged errors or warnings of the onboarding "
                        "(log: ${DATA_DIR}/${name}.log):\n${quitErrors}")
  endif()
  # A highlight whose overlay went before the player's tap was shown and never recorded.
  string(REGEX MATCHALL "\\[Tutorial\\] The overlay of [A-Za-z_]+ went before the step ended" lost "${running}")
  if(lost)
    message(FATAL_ERROR "the ${name} run lost highlights before the player's tap (log: ${DATA_DIR}/${name}.log):\n${lost}")
  endif()
  set(${out_var} "${log}" PARENT_SCOPE)
endfunction()

# The step numbers a run logged, in order, and the script's length (n of "Step i/n").
function(steps log out_steps out_count)
  string(REGEX MATCHALL "\\[Onboarding\\] Step [0-9]+/[0-9]+:" lines "${log}")
  set(numbers "")
  set(count "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "Step ([0-9]+)/([0-9]+)" _ "${line}")
    list(APPEND numbers ${CMAKE_MATCH_1})
    set(count ${CMAKE_MATCH_2})
  endforeach()
  set(${out_steps} "${numbers}" PARENT_SCOPE)
  set(${out_count} "${count}" PARENT_SCOPE)
endfunction()

# Fails unless `numbers` counts up by one from `first` to `last`.
function(expect_in_order numbers first last what)
  set(expected "")
  foreach(i RANGE ${first} ${last})
    list(APPEND expected ${i})
  endforeach()
  if(NOT numbers STREQUAL expected)
    message(FATAL_ERROR "${what} ran the steps ${numbers}, expected ${first} to ${last} in order, each once")
  endif()
endfunction()

function(read_progress out_index out_waiting out_steps)
  set(saveFile "${DATA_DIR}/SaveFile.dat")
  if(NOT EXISTS "${saveFile}")
    message(FATAL_ERROR "no save at ${saveFile}")
  endif()
  file(READ "${saveFile}" save)
  string(JSON index GET "${save}" UserData TutorialProgress OnboardingStepIndex)
  string(JSON waiting GET "${save}" UserData TutorialProgress IsOnboardingWaitingForUserAction)
  string(JSON done GET "${save}" UserData TutorialProgress CompletedSteps)
  set(${out_index} ${index} PARENT_SCOPE)
  set(${out_waiting} ${waiting} PARENT_SCOPE)
  set(${out_steps} "${done}" PARENT_SCOPE)
endfunction()

fresh_data_dir("${DATA_DIR}")

# ---- A new player who quits midway.
run_game(first first --script "${SCRIPT}" --seconds ${SPLIT})
if(NOT first MATCHES "\\[Onboarding\\] Starting new onboarding sequence")
  message(FATAL_ERROR "the first run did not start the onboarding (log: ${DATA_DIR}/first.log)")
endif()
steps("${first}" firstSteps count)
list(LENGTH firstSteps ran)
if(ran EQUAL 0 OR count STREQUAL "")
  message(FATAL_ERROR "the first run ran no onboarding action (log: ${DATA_DIR}/first.log)")
endif()
list(GET firstSteps -1 lastRun)
expect_in_order("${firstSteps}" 1 ${lastRun} "the first run")
read_progress(savedIndex savedWaiting savedSteps)
if(savedSteps MATCHES "Onboarding_Complete" OR savedIndex LESS 0)
  message(FATAL_ERROR "the first run should quit midway, its save says: index ${savedIndex}, ${savedSteps}; "
                      "raise SECONDS or lower SPLIT")
endif()

# ---- The same player again: resumed at the saved action, on to the end.
run_game(second second --script "${SCRIPT}" --seconds ${SECONDS})
math(EXPR savedStep "${savedIndex} + 1")
if(savedWaiting)
  set(resumeLine "Resuming from saved step index: ${savedIndex}, WaitingForUserAction: True")
  math(EXPR resumeFrom "${savedStep} + 1")
else()
  set(resumeLine "Resuming from saved step index: ${savedIndex}, WaitingForUserAction: False")
  set(resumeFrom ${savedStep})
endif()
string(FIND "${second}" "${resumeLine}" resumed)
if(resumed EQUAL -1)
  message(FATAL_ERROR "the second run did not log \"${resumeLine}\" (log: ${DATA_DIR}/second.log)")
endif()
steps("${second}" secondSteps secondCount)
expect_in_order("${secondSteps}" ${resumeFrom} ${count} "the second run")
if(NOT second MATCHES "\\[Onboarding\\] Completed")
  message(FATAL_ERROR "the second run did not complete the onboarding (log: ${DATA_DIR}/second.log)")
endif()
# The steal raid's pointers: a floor of each row, then the result's close button; each shown in the
# raid scene (its target found) and ended by the player's tap before the next action began.
foreach(target IN ITEMS "Floors/Floor_0_0" "Floors/Floor_1_0" "Floors/Floor_2_0"
                        "PopupManager/BasePoupCanvas(Clone)/PopupResult_Steal(Clone)/Panel/CloseButton")
  set(shown "[Onboarding] ShowPointerOnly - Step: Roll_Button, Target: ${target}")
  string(FIND "${second}" "${shown}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the second run did not point at ${target} (log: ${DATA_DIR}/second.log)")
  endif()
  string(SUBSTRING "${second}" ${at} -1 after)
  string(FIND "${after}" "[Onboarding] ShowPointerOnly completed" ended)
  string(FIND "${after}" "[Onboarding] Step " next)
  if(ended EQUAL -1 OR (NOT next EQUAL -1 AND next LESS ended))
    message(FATAL_ERROR "the pointer at ${target} did not end on the player's tap (log: ${DATA_DIR}/second.log)")
  endif()
endforeach()
if(second MATCHES "ShowPointerOnly: Target not found: (Floors|PopupManager)/")
  message(FATAL_ERROR "a pointer of the steal raid found no target (log: ${DATA_DIR}/second.log)")
endif()
read_progress(index waiting done)
foreach(milestone IN ITEMS Roll_Button Upgrade_Button Upgrade_Execute Close_Upgrade Upgrade_Complete FirstShield_Ready
                           Shield_Container FirstShield_Complete FirstAttack_Complete SecondAttack_Complete
                           FirstSteal_Complete Roll_Mult_Button Avatar_Container Onboarding_Complete)
  if(NOT done MATCHES "\"${milestone}\"")
    message(FATAL_ERROR "the save after the onboarding lacks ${milestone}: ${done}")
  endif()
endforeach()
if(NOT index EQUAL -1 OR waiting)
  message(FATAL_ERROR "the save after the onboarding holds position ${index}, waiting ${waiting}: expected -1, false")
endif()
# What the player was led through: an upgrade bought and the first box's shield collected.
file(READ "${DATA_DIR}/SaveFile.dat" save)
string(JSON upgrades GET "${save}" UserData DrillRecord TotalUpgradeLevel)
string(JSON shields ERROR_VARIABLE noShield GET "${save}" UserData Inventory Shield coefficient)
if(upgrades LESS 1)
  message(FATAL_ERROR "the onboarding's upgrade bought nothing (TotalUpgradeLevel ${upgrades})")
endif()
if(noShield OR shields LESS 1)
  message(FATAL_ERROR "the player holds no shield after the onboarding's shield beat")
endif()

# ---- A later start: nothing runs, the HUD shows every control.
file(WRITE "${DATA_DIR}/later.script" "await BaseCanvas/UI_Stage/StageLabel 60\nwait 2\n\
expect BaseCanvas/UI_Stage/RollDiceButton\nexpect BaseCanvas/UI_Stage/RollDiceMultButton\n\
expect BaseCanvas/UI_Stage/UpgradeButton\nexpect BaseCanvas/UI_Stage/ShieldContainer\n\
expect BaseCanvas/UI_Stage/TopHud/AvatarButton\nquit\n")
run_game(later later --script "${DATA_DIR}/later.script")
if(later MATCHES "\\[Onboarding\\] Step ")
  message(FATAL_ERROR "the later start ran onboarding actions (log: ${DATA_DIR}/later.log)")
endif()
message(STATUS "the onboarding: ${count} actions; the first run quit after step ${lastRun}, the second resumed at ${resumeFrom}")
