# Packs the shipped sheets (content/GameData) into a data file for a short stage: 3 floors on the
# first stage, one more on each stage after it, and block health at 2 times the base, so that a
# scripted run can break every block and clear a stage in a few rolls.
#
#   cmake -DGAMEDATA=gamedata -DSHEETS=content/GameData -DOUT_DIR=dir -P ShortStageData.cmake
# writes dir/sheets/ (the edited copy) and dir/GameData.bytes.
foreach(var GAMEDATA SHEETS OUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DGAMEDATA=... -DSHEETS=... -DOUT_DIR=... -P ShortStageData.cmake")
  endif()
endforeach()

set(values "Balance_Stage_Start_Floor_Count=3" "Balance_Stage_Floor_Increment=1" "Balance_Stage_HP_Multiplier=2")

file(REMOVE_RECURSE "${OUT_DIR}/sheets")
file(MAKE_DIRECTORY "${OUT_DIR}/sheets")
file(GLOB sheets "${SHEETS}/*.tsv")
file(COPY ${sheets} DESTINATION "${OUT_DIR}/sheets")

set(config "${OUT_DIR}/sheets/Config.tsv")
file(READ "${config}" text)
foreach(pair IN LISTS values)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 value)
  # A row is "index<TAB>key<TAB>value".
  set(row "(\n[0-9]+\t${key}\t)[^\t\r\n]*")
  if(NOT text MATCHES "${row}")
    message(FATAL_ERROR "${config}: no row for ${key}")
  endif()
  string(REGEX REPLACE "${row}" "\\1${value}" text "${text}")
endforeach()
file(WRITE "${config}" "${text}")

execute_process(COMMAND "${GAMEDATA}" pack "${OUT_DIR}/sheets" "${OUT_DIR}/GameData.bytes"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "gamedata pack failed (${code}):\n${out}${err}")
endif()
