# The generated sounds: every line of content/Audio/recipes.txt becomes <build>/content/Audio/
# <key>.wav, made by sox at build time (target `sounds`), as long as the clip's "length" in
# content/Catalog.json. The window's audio backend finds a clip's file there by its key. Without
# sox nothing is generated and those clips stay silent, as every clip without a file is.
function(quillfen_generated_sounds)
  set(recipes ${PROJECT_SOURCE_DIR}/content/Audio/recipes.txt)
  set(catalog ${PROJECT_SOURCE_DIR}/content/Catalog.json)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipes} ${catalog})
  find_program(SOX_EXECUTABLE sox)
  if(NOT SOX_EXECUTABLE)
    message(STATUS "sox not found: the sounds of content/Audio/recipes.txt are not generated; their clips stay silent")
    return()
  endif()
  file(STRINGS ${recipes} lines)
  file(READ ${catalog} catalogText)
  set(folder ${CMAKE_BINARY_DIR}/content/Audio)
  set(outputs)
  set(keys)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([a-z0-9_]+)[ \t]+(.+)$")
      message(FATAL_ERROR "${recipes}: a line is \"KEY GENERATORS [EFFECTS]\", not \"${line}\"")
    endif()
    set(key ${CMAKE_MATCH_1})
    separate_arguments(recipe UNIX_COMMAND "${CMAKE_MATCH_2}")
    if(key IN_LIST keys)
      message(FATAL_ERROR "${recipes}: ${key} has two recipes")
    endif()
    list(APPEND keys ${key})
    string(JSON length ERROR_VARIABLE missing GET "${catalogText}" audio ${key} length)
    if(missing)
      message(FATAL_ERROR "${recipes}: ${key} is not a clip with a length in ${catalog}")
    endif()
    set(out ${folder}/${key}.wav)
    # -R: the same file on every build (sox seeds its noise and dither with a fixed number).
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${SOX_EXECUTABLE} -R -V1 -r 22050 -c 2 -n -b 16 -c 1 ${out} synth ${length} ${recipe}
      DEPENDS ${recipes} ${catalog}
      COMMENT "Generating the sound ${key}.wav"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(sounds ALL DEPENDS ${outputs})
endfunction()
