find_package(GTest REQUIRED)
include(GoogleTest)

# tarvelon_add_test(<name> [GUI] SOURCES <files...> [LIBS <targets...>] [LABELS <label>])
#
# One GoogleTest executable per test folder. Core tests link the widget-free
# core and run under a QCoreApplication; GUI tests link the desktop library and
# run under a QApplication on the offscreen platform. Every test gets its own
# temporary home, configuration, documents and temp folders from the test main.
function(tarvelon_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE tarvelon_test_support_gui tarvelon_desktop)
    set(labels ${ARG_LABELS} gui)
  else()
    target_link_libraries(${name} PRIVATE tarvelon_test_support_core tarvelon_core)
    set(labels ${ARG_LABELS} core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Discovered tests take one label: a list value would be split apart on its
  # way through the discovery script, so only the first label is kept.
  list(GET labels 0 labels)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 120
      LABELS "${labels}")
endfunction()

# Every benchmark program, so that scripts/bench builds them (and the program)
# without the tests.
add_custom_target(tarvelon_benchmarks)

# tarvelon_add_benchmark(<name> SOURCES <files...> [LIBS <targets...>])
#
# A Google Benchmark program on the widget-free core, built with the tests and
# run by scripts/bench (every bench_* program of the build folder), never by CTest.
# Its main is the shared one of tests/support.
function(tarvelon_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/CoreBenchmarkMain.cpp)
  target_link_libraries(${name} PRIVATE tarvelon_core ${ARG_LIBS} benchmark::benchmark)
  add_dependencies(tarvelon_benchmarks ${name})
endfunction()
