# One GoogleTest executable per test folder: every *.cpp below DIR.
# Test programs run headless (tests/Support/TestMain.cpp).
# Fixtures are found through KV_TEST_DIR (the test folder in the source tree).
function(kv_add_test_dir NAME DIR)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${DIR}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${NAME} ${_srcs} ${CMAKE_SOURCE_DIR}/tests/Support/TestMain.cpp)
  target_link_libraries(${NAME} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${NAME} PRIVATE
    KV_TEST_DIR="${DIR}" KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The real game's binary runs alone: its scripted plays keep time by the
  # frames the machine gives them, and a test beside it takes frames away.
  if(NAME STREQUAL "test_TD_Game")
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST PROPERTIES RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
