# SPDX-License-Identifier: GPL-3.0-or-later
# One test executable per unit of code, registered with CTest.
if(VELMORA_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# velmora_add_test(NAME name SOURCES ... LIBS ... [FILTER gtest-filter])
# Tests run offscreen and with Qt's test mode paths, so no test touches a real user's data.
# FILTER registers only the matching tests, each in its own process.
function(velmora_add_test)
  if(NOT VELMORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME;FILTER" "SOURCES;LIBS" ${ARGN})
  # The folder's headers too, so fakes declared there get their meta-objects.
  file(GLOB test_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  add_executable(${ARG_NAME} ${ARG_SOURCES} ${test_headers})
  target_link_libraries(${ARG_NAME} PRIVATE velmora_test_main GTest::gtest GTest::gmock ${ARG_LIBS})
  # One value per property: gtest_discover_tests splits list values into separate arguments.
  set(test_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # Client tests talk to the real reference server, started by the test on a free port.
  if(TARGET velmora_server)
    list(APPEND test_properties
      ENVIRONMENT_MODIFICATION "VELMORA_SERVER_BIN=set:$<TARGET_FILE:velmora_server>")
    add_dependencies(${ARG_NAME} velmora_server)
  endif()
  set(filter)
  if(ARG_FILTER)
    set(filter TEST_FILTER ${ARG_FILTER})
  endif()
  gtest_discover_tests(${ARG_NAME} ${filter}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${test_properties} TIMEOUT 300)
endfunction()
