# Plays tests/app/ads.script (two rewarded ads in a row) with the ad outcome OUTCOME and checks
# the answers, the records and the analytics:
#   rewarded     both true; the save holds the ad rewards; "m_ads_reward" and "ad_impression" sent
#   silent       loads never answer: both false within the bound (the load time-out)
#   skipped      closed before the reward: both false, nothing recorded
#   offline      no network: both false (after the no-internet alert), nothing recorded
#
#   cmake -DPROGRAM=quillfen -DSCRIPT=ads.script -DDATA_DIR=dir -DOUTCOME=rewarded [-DSEED=save.json]
#         -P CheckScriptedAds.cmake
foreach(var PROGRAM SCRIPT DATA_DIR OUTCOME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DSCRIPT=... -DDATA_DIR=... -DOUTCOME=... -P CheckScriptedAds.cmake")
  endif()
endforeach()

set(settings "[save]\nencrypt = false\n")
set(answer false)
if(OUTCOME STREQUAL "rewarded")
  set(answer true)
elseif(OUTCOME STREQUAL "silent")
  string(APPEND settings "[ads]\nload_result = \"silent\"\n")
elseif(OUTCOME STREQUAL "skipped")
  string(APPEND settings "[ads]\nreward_result = \"skipped\"\n")
elseif(OUTCOME STREQUAL "offline")
  string(APPEND settings "[device]\nnetwork = \"unreachable\"\n")
else()
  message(FATAL_ERROR "unknown OUTCOME ${OUTCOME}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/StartSave.cmake)
fresh_data_dir("${DATA_DIR}")
file(WRITE "${DATA_DIR}/settings.toml" "${settings}")
# Offline, the alert is checked too: the script awaits it after each answer.
set(script "${SCRIPT}")
if(OUTCOME STREQUAL "offline")
  file(READ "${SCRIPT}" text)
  string(REPLACE "gone PopupLoading(Clone) 5\n" "gone PopupLoading(Clone) 5\nawait PopupAlert(Clone) 5\n" text "${text}")
  set(script "${DATA_DIR}/offline.script")
  file(WRITE "${script}" "${text}")
endif()
execute_process(
  COMMAND "${PROGRAM}" --headless --verbose --data-dir "${DATA_DIR}" --settings "${DATA_DIR}/settings.toml"
          --script "${script}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "${out}\n${err}")
file(WRITE "${DATA_DIR}/run.log" "${log}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "quillfen exited with ${code} (log: ${DATA_DIR}/run.log)\n${err}")
endif()
string(REGEX MATCHALL "\\[Script\\] ad Refill_Dice (true|false)" answers "${log}")
if(NOT answers STREQUAL "[Script] ad Refill_Dice ${answer};[Script] ad Refill_Dice ${answer}")
  message(FATAL_ERROR "expected two answers ${answer}, got: ${answers} (log: ${DATA_DIR}/run.log)")
endif()

file(READ "${DATA_DIR}/SaveFile.dat" save)
set(journal "")
if(EXISTS "${DATA_DIR}/analytics.jsonl")
  file(READ "${DATA_DIR}/analytics.jsonl" journal)
endif()
string(REGEX MATCHALL "\"m_ads_reward\"" rewards "${journal}")
list(LENGTH rewards rewardCount)
# The cloud analytics and the attribution service each hear every reward.
if(answer)
  if(NOT rewardCount EQUAL 4)
    message(FATAL_ERROR "expected \"m_ads_reward\" twice for each backend, found ${rewardCount}")
  endif()
  if(NOT journal MATCHES "\"ad_impression\"")
    message(FATAL_ERROR "no \"ad_impression\" was sent")
  endif()
  if(save MATCHES "\"AdRewardRecordMap\": *\\{ *\\}")
    message(FATAL_ERROR "the save holds no ad reward")
  endif()
else()
  if(NOT rewardCount EQUAL 0)
    message(FATAL_ERROR "an unanswered ad sent \"m_ads_reward\"")
  endif()
  if(NOT save MATCHES "\"AdRewardRecordMap\": *\\{ *\\}")
    message(FATAL_ERROR "a failed ad was recorded in the save")
  endif()
endif()
