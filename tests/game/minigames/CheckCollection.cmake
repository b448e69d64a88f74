# The card collection from outside, on the short-stage data, from a player who finished the
# onboarding and has the stars that open the collection, with the seed 777 queued (SEED):
#   1. collection-first.script plays stage 1 to its clear: its CardPack_A is the first delivery,
#      the preset 109, 108 and 509, saved with HasReceivedFirstCardPack before its popup opens;
#   2. collection-album.script opens the album: six tabs reading "2/9" (group 1) and "1/9"
#      (group 5), a tap on tab 4 turns the book page by page to page 4; then the next clear's pack
#      draws 1 to 3 cards with the queued seed.
#
#   cmake -DPROGRAM=quillfen -DDATA_DIR=dir -DSETTINGS=short-stage.toml -DSEED=save.json
#         -DSCRIPTS=dir -DRUN_ARGS=... [-DLATER_START=time] -P CheckCollection.cmake
foreach(var PROGRAM DATA_DIR SETTINGS SEED SCRIPTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DDATA_DIR=... -DSETTINGS=... -DSEED=... -DSCRIPTS=... -P CheckCollection.cmake")
  endif()
endforeach()
string(REPLACE "|" ";" RUN_ARGS "${RUN_ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/../../app/RollLoopErrors.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../app/StartSave.cmake)

function(run_game name script out_var)
  execute_process(
    COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${SETTINGS}" ${RUN_ARGS} ${ARGN}
            --script "${SCRIPTS}/${script}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "${out}\n${err}")
  file(WRITE "${DATA_DIR}/${name}.log" "${log}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${name} run exited with ${code} (log: ${DATA_DIR}/${name}.log)\n${err}")
  endif()
  check_roll_loop_errors("${log}" "${DATA_DIR}/${name}.log" "the ${name} run")
  set(${out_var} "${log}" PARENT_SCOPE)
endfunction()

# The lines in this order in the log.
function(expect_in_order log name)
  set(rest "${log}")
  foreach(line IN LISTS ARGN)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the ${name} run never logged \"${line}\" (in this order; log: ${DATA_DIR}/${name}.log)")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()

fresh_data_dir("${DATA_DIR}")
run_game(first collection-first.script first)
expect_in_order("${first}" first
  "[GroundManager] Stage Clear! 3/3 blocks destroyed"
  "[StageManager] Opening 1 card packs"
  "[PopupManager] First card pack opened with 3 preset cards (Group 1: 2, Group 5: 1)"
  "[Event_CollectionUtils] New card: (Index: 109)"
  "[Event_CollectionUtils] New card: (Index: 108)"
  "[Event_CollectionUtils] New card: (Index: 509)"
  "[StageManager] Advanced to next stage: 2")
string(REGEX MATCHALL "First card pack opened" firsts "${first}")
list(LENGTH firsts firstCount)
if(NOT firstCount EQUAL 1)
  message(FATAL_ERROR "${firstCount} first deliveries in the first run, expected 1")
endif()
file(READ "${DATA_DIR}/SaveFile.dat" save)
string(JSON flag GET "${save}" UserData HasReceivedFirstCardPack)
string(JSON album GET "${save}" UserData EventRecordMap Event_CozyNights_v1 CustomData CardInventory)
if(NOT flag OR NOT album STREQUAL "{\"cardIndexes\":[109,108,509]}")
  message(FATAL_ERROR "the first run saved HasReceivedFirstCardPack ${flag} and the cards ${album}")
endif()

# The album run starts later than the first run's event did (the replay options start every run at
# the same time; LATER_START replaces that time), so that it plays the same event instance.
if(DEFINED LATER_START)
  list(FIND RUN_ARGS --start-time at)
  if(NOT at EQUAL -1)
    math(EXPR at "${at} + 1")
    list(REMOVE_AT RUN_ARGS ${at})
    list(INSERT RUN_ARGS ${at} "${LATER_START}")
  endif()
endif()
run_game(album collection-album.script second)
expect_in_order("${second}" album
  "[CollectionPopup] 초기화 완료 - 6개 페이지, 6개 버튼"
  "/Panel/Tabs/Tab_0/CountContainer/CountText: 2/9"
  "/Panel/Tabs/Tab_4/CountContainer/CountText: 1/9"
  "[CollectionPopup] 카테고리 버튼 클릭: 페이지 4(그룹 5)로 이동"
  "[CollectionPopup] 애니메이션 중 플립 무시: 페이지 4"
  "[CollectionPopup] 애니메이션 완료: 페이지 4(그룹 5)"
  "[StageManager] Opening 1 card packs"
  "[Event_CollectionUtils] Drew card 1/")
string(FIND "${second}" "First card pack opened" again)
if(NOT again EQUAL -1)
  message(FATAL_ERROR "the album run opened a second first delivery")
endif()
file(READ "${DATA_DIR}/SaveFile.dat" save)
string(JSON seeds GET "${save}" UserData RandomSeeds)
if(seeds MATCHES "777")
  message(FATAL_ERROR "the queued seed 777 is still queued after the second pack: ${seeds}")
endif()
