# slot-demo on both themes: three losing spins each take one coin, reach the spins achievement
# (target 3) and bring one interstitial hint; the Shopping board ends on the coins screen. Taking
# after 25 device minutes pays the achievement's 100 coins and the gift's 10 to 19, and a second
# run on the same data folder finds the achievement taken. A played jackpot win (after two spins
# grew it by 5 each) lights all 8 lamps and plays both coin fountains, then falls back to 1000.
#
#   cmake -DPROGRAM=slot-demo -DWORK_DIR=dir -P CheckSlotDemo.cmake
function(run expect_out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "slot-demo ${ARGN}: exit code ${code}\n${err}")
  endif()
  if(NOT out MATCHES "${expect_out}")
    message(FATAL_ERROR "slot-demo ${ARGN}: the output\n${out}\ndoes not match\n${expect_out}")
  endif()
endfunction()

set(spins "\\{\"spinscount\":\\{\"count\":3,\"target\":3,\"received\":false\\}")
run("^\\{\"spins\":\\[\\{\"coins\":499,\"board\":\"wincoinscreen\",\"info\":\"GOOD LUCK!\"\\},.*\\{\"coins\":497,\"board\":\"wincoinscreen\",\"info\":\"GOOD LUCK!\"\\}\\],\"coins\":497,\"achievements\":${spins},.*\"gift\":\\{\"haveGift\":false\\},\"adHints\":1\\}\n$"
    --theme shopping --spins 3 --json)
run("^\\{\"spins\":\\[\\{\"coins\":499,\"balanceText\":\"499\"\\},\\{\"coins\":498,\"balanceText\":\"498\"\\},\\{\"coins\":497,\"balanceText\":\"497\"\\}\\],\"coins\":497,\"achievements\":${spins},.*\"gift\":\\{\"haveGift\":true\\},\"adHints\":1\\}\n$"
    --theme realistic --spins 3 --advance-minutes 25 --json)

run(",\"jackpot\":\\{\"name\":\"Mega\",\"won\":1010,\"lampsLit\":8,\"lamps\":8,\"fountainsPlaying\":2,\"fountains\":2,\"coinsInAir\":[1-9][0-9]*,\"amountAfter\":1000\\}\\}\n$"
    --spins 2 --jackpot --json)
run("jackpot Mega won 1000: 8 of 8 lamps lit, 2 of 2 fountains playing, [1-9][0-9]* coins in the air; back to 1000\n$"
    --theme shopping --jackpot)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run("\"coins\":(61[0-9]|60[7-9]),\"achievements\":\\{\"spinscount\":\\{\"count\":3,\"target\":3,\"received\":true\\}.*\"gift\":\\{\"haveGift\":false\\}"
    --theme realistic --spins 3 --advance-minutes 25 --take --data-dir ${WORK_DIR} --json)
run("\"spinscount\":\\{\"count\":3,\"target\":3,\"received\":true\\}" --theme shopping --data-dir ${WORK_DIR} --json)
