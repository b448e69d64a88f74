# rtp-tool on the small fixture machine, whose twelve windows were worked out by hand
# (fixtures/small-windows): the window command's figures and the four files it writes, the same
# files loaded back through check, and a tuning run whose written machine file pays within the
# band.
#
#   cmake -DPROGRAM=rtp-tool -DFIXTURES=dir -DWORK_DIR=dir -P CheckRtpTool.cmake
function(run expect_out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "rtp-tool ${ARGN}: exit code ${code}\n${err}")
  endif()
  if(NOT out MATCHES "${expect_out}")
    message(FATAL_ERROR "rtp-tool ${ARGN}: the output\n${out}\ndoes not match\n${expect_out}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(machine ${FIXTURES}/small-machine.json)

run("^\\{\"windows\":12,\"lines\":1,\"calcs\":12,\"wins\":9,\"pay\":36\\.0,\"freeSpins\":2,\"payoutPercent\":360\\.0,\"lists\":\\{\"wins\":9,\"losses\":3,\"scatter\":2,\"jackpot\":2\\}\\}\n$"
    windows ${machine} --out ${WORK_DIR}/windows --json)
foreach(name loosesFile winsFile winsScatterFile winsJPFile)
  file(READ ${WORK_DIR}/windows/${name}.json written)
  file(READ ${FIXTURES}/small-windows/${name}.json expected)
  string(STRIP "${written}" written)
  string(STRIP "${expected}" expected)
  if(NOT written STREQUAL expected)
    message(FATAL_ERROR "${name}.json holds\n${written}\nnot the hand enumeration\n${expected}")
  endif()
endforeach()

run("^\\{\"looseSlotWindows\":3,\"winSlotWindows\":9,\"winScatterSlotWindows\":2,\"winJPSlotWindows\":2\\}\n$"
    check ${machine} --windows ${WORK_DIR}/windows --json)

run("^\\{\"sumPayOut\":216\\.6666666666666[0-9]*,\"sumPayoutFreeSpins\":216\\.6666666666666[0-9]*\\}\n$"
    payout ${machine} --json)

run("\"inRange\":true" tune ${machine} --target 100 --delta 5 --seed 3 --out ${WORK_DIR}/tuned.json --json)
run("^\\{\"sumPayOut\":[0-9.]+,\"sumPayoutFreeSpins\":([0-9.]+)\\}\n$" payout ${WORK_DIR}/tuned.json --json)
if(CMAKE_MATCH_1 LESS 95 OR CMAKE_MATCH_1 GREATER 105)
  message(FATAL_ERROR "the tuned machine pays ${CMAKE_MATCH_1}%, outside 100 +- 5")
endif()

# A band no strips can reach (three reels paying at most 800 percent): the tuning ends after its
# 20,000 tries with exit code 3, one last line that says so, and the nearest strips written.
file(WRITE ${WORK_DIR}/unreachable.json
     "{\"icons\": 2, \"reels\": [{\"strip\": [0, 1]}, {\"strip\": [0, 1]}, {\"strip\": [0, 1]}],"
     " \"payTable\": [{\"line\": [0, 0, 0], \"pay\": 8}]}")
execute_process(COMMAND ${PROGRAM} tune ${WORK_DIR}/unreachable.json --target 100000000 --delta 0
                        --out ${WORK_DIR}/nearest.json --json
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "[^\n]*\n$" last "${err}")
if(NOT code EQUAL 3 OR NOT out MATCHES "\"inRange\":false" OR NOT err MATCHES "break calculation after 20000 tries"
   OR NOT last MATCHES "^rtp-tool: the payout did not reach 100000000 \\+- 0 within 20000 tries; .*nearest\\.json holds the nearest strips found \\(sumPayoutFreeSpins [0-9.]+\\)\n$")
  message(FATAL_ERROR "rtp-tool tune on an unreachable band: exit code ${code}\n${out}\nlast line: ${last}")
endif()
run("^\\{\"sumPayOut\":([0-9.]+),\"sumPayoutFreeSpins\":[0-9.]+\\}\n$" payout ${WORK_DIR}/nearest.json --json)
if(CMAKE_MATCH_1 LESS 700)
  message(FATAL_ERROR "the nearest strips pay ${CMAKE_MATCH_1}%, far from the band")
endif()
