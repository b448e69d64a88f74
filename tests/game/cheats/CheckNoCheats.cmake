# A player's build holds no cheat menu: the program contains none of its names and texts.
#   cmake -DPROGRAM=quillfen -P CheckNoCheats.cmake
if(NOT DEFINED PROGRAM)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=... -P CheckNoCheats.cmake")
endif()
file(READ "${PROGRAM}" program HEX)
foreach(text "XXX_CheatPopup" "치트 메뉴" "CheatPopupLauncher" "CheatButton")
  string(HEX "${text}" hex)
  string(FIND "${program}" "${hex}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} contains \"${text}\": the cheat menu is in a player's build")
  endif()
endforeach()
message(STATUS "no cheat menu in ${PROGRAM}")
