# Shared build settings for every target of the project.

# A link of a sanitized test program takes up to about 3.5 GB, and Ninja would start as many as
# the machine has cores: at most one link per 4 GB of memory runs at once, so that a build on a
# machine with many cores and little memory does not see its linker killed.
cmake_host_system_information(RESULT QUILLFEN_MEMORY_MIB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR QUILLFEN_LINK_JOBS "${QUILLFEN_MEMORY_MIB} / 4096")
if(QUILLFEN_LINK_JOBS LESS 1)
  set(QUILLFEN_LINK_JOBS 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS quillfen_link=${QUILLFEN_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK quillfen_link)

add_library(quillfen_options INTERFACE)
target_compile_options(quillfen_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers
  -Wshadow -Wconversion -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor)
if(QUILLFEN_WERROR)
  target_compile_options(quillfen_options INTERFACE -Werror)
endif()
target_compile_definitions(quillfen_options INTERFACE
  QUILLFEN_VERSION="${PROJECT_VERSION}"
  QUILLFEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_definitions(quillfen_options INTERFACE QUILLFEN_DEBUG=1)
endif()
# Testers' builds: code that forces results is compiled only under QUILLFEN_CHEATS.
if(QUILLFEN_CHEATS)
  target_compile_definitions(quillfen_options INTERFACE QUILLFEN_CHEATS=1)
endif()
if(QUILLFEN_SANITIZE)
  target_compile_options(quillfen_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillfen_options INTERFACE -fsanitize=address,undefined)
  # Every program of the build (not its libraries) carries the leak suppressions of cmake/lsan.supp.
  file(READ ${PROJECT_SOURCE_DIR}/cmake/lsan.supp QUILLFEN_LSAN_SUPPRESSIONS)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.cpp.in ${PROJECT_BINARY_DIR}/LeakSuppressions.cpp @ONLY)
  target_sources(quillfen_options INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_BINARY_DIR}/LeakSuppressions.cpp>)
endif()

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 2 REQUIRED)
find_package(glm REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TOMLPP REQUIRED IMPORTED_TARGET tomlplusplus)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# quillfen_module(NAME folder SOURCES ... DEPS ...): a static library for one folder.
function(quillfen_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC quillfen_options ${M_DEPS})
endfunction()

# quillfen_test(NAME SOURCES ... DEPS ... LABELS ...): one GoogleTest executable discovered by CTest.
function(quillfen_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE quillfen_options ${T_DEPS} GTest::gmock GTest::gtest_main)
  # GCC 12 reports string concatenations in optimised test code as overlapping copies (a known
  # false -Wrestrict of its std::string inlining); the game's own code is kept free of them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  # Labels go on the directory: gtest_discover_tests flattens list-valued test properties.
  # (Sanitizer failures already abort: UBSan is built without recovery, ASan detects leaks.)
  set_property(DIRECTORY APPEND PROPERTY LABELS ${T_LABELS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# quillfen_game_tests(): the test executable of the game subsystem whose test folder calls it:
# every .cpp in tests/game/<subsystem>/ becomes test_game_<subsystem>, labelled "game;<subsystem>".
# SUBFOLDERS names folders beside the tests whose .cpp files join the same program.
function(quillfen_game_tests)
  cmake_parse_arguments(G "" "" "SUBFOLDERS" ${ARGN})
  get_filename_component(subsystem ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS G_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  quillfen_test(test_game_${subsystem} SOURCES ${sources}
    DEPS test_support test_date_server game
    LABELS "game;${subsystem}")
endfunction()

# quillfen_failure_test(NAME name EXIT_CODE n LINE regex COMMAND program args...): a test that the
# program fails with that exit code and writes exactly one line, matching the regular expression
# from start to end, on its standard error (a crash or a sanitizer report does not pass).
function(quillfen_failure_test)
  cmake_parse_arguments(F "" "NAME;EXIT_CODE;LINE" "COMMAND" ${ARGN})
  list(POP_FRONT F_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_COMMAND} -DEXIT_CODE=${F_EXIT_CODE} "-DLINE=${F_LINE}"
            -P ${PROJECT_SOURCE_DIR}/cmake/ExpectFailure.cmake -- ${program} ${F_COMMAND})
endfunction()

# quillfen_add_folders(WHAT folder...): add_subdirectory of every folder, in order. A folder that
# does not exist or has no CMakeLists.txt is an error naming WHAT (the list that names it): a
# misspelt or moved folder is not skipped.
function(quillfen_add_folders what)
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${what} names the folder ${folder}, but ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt does not exist")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()
