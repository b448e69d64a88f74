# engine_harness: the headless engine on a manual clock (tests/support/EngineHarness.h), free of
# any test framework; the tests' support library and the benchmarks link it.
if(NOT TARGET engine_harness)
  add_library(engine_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/EngineHarness.cpp)
  target_include_directories(engine_harness PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(engine_harness PUBLIC quillfen_options engine)
endif()
