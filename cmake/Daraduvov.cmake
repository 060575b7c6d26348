# Helpers that turn the folder layout into targets, so that adding a source, a test, a benchmark
# or a fuzz target needs no edit of the build files.

# One static library from every .cpp below DIR (main.cpp files excepted).
function(daraduvov_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# Each DIR/NAME/main.cpp becomes the executable NAME, linked with LIB.
function(daraduvov_commands dir lib)
  file(GLOB mains CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*/main.cpp)
  foreach(main ${mains})
    get_filename_component(folder ${main} DIRECTORY)
    get_filename_component(cmd ${folder} NAME)
    add_executable(${cmd} ${main})
    target_link_libraries(${cmd} PRIVATE ${lib})
  endforeach()
endfunction()

# tests/support/ is a library shared by all tests; every other folder below tests/ that holds
# .cpp files becomes one test executable (tests/framework/util -> test_framework_util), whose
# GoogleTest cases are registered with CTest one by one.
function(daraduvov_tests)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(daraduvov_test_support STATIC ${support})
  target_include_directories(daraduvov_test_support PUBLIC ${CMAKE_SOURCE_DIR})
  # The repository root, compiled into tests/support/SourceRoot.cpp alone (see SourceRoot.h).
  target_compile_definitions(daraduvov_test_support PRIVATE DARADUVOV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(daraduvov_test_support PUBLIC daraduvov_tools daraduvov_services
    daraduvov_sdk daraduvov_game daraduvov_framework GTest::gtest GTest::gmock)

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  list(FILTER tests EXCLUDE REGEX "/tests/support/")
  set(dirs "")
  foreach(t ${tests})
    get_filename_component(d ${t} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${d})
    string(REPLACE "/" "_" target ${rel})
    string(REGEX REPLACE "^tests_" "test_" target ${target})
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${target} ${srcs})
    target_link_libraries(${target} PRIVATE daraduvov_test_support)
    # The whole-game checks play long runs (the screen tour plays a first start to the end of the
    # first level): their time is the machine's, so they get room for a suite that fills every core.
    set(timeout 300)
    if(target STREQUAL "test_e2e")
      set(timeout 900)
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy"
                 TIMEOUT ${timeout})
  endforeach()

  # A normal start of the program prints nothing on either stream (its diagnostic lines are
  # asked for with DARADUVOV_LOG=1), and its --version is one line.
  if(TARGET daraduvov)
    add_test(NAME QuietTerminal.ANormalStartPrintsNothing
      COMMAND sh -c "out=$(\"$0\" --headless --frames 30 2>&1) && test -z \"$out\" && test $(\"$0\" --version | wc -l) -eq 1"
              $<TARGET_FILE:daraduvov>)
    set_tests_properties(QuietTerminal.ANormalStartPrintsNothing PROPERTIES
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;DARADUVOV_HOME=${CMAKE_BINARY_DIR}/quiet-home;DARADUVOV_BUNDLE=${CMAKE_BINARY_DIR}/bundle"
      TIMEOUT 120)
  endif()

  # The program itself in a window on a virtual X server: opens the window, runs a few frames
  # and quits cleanly (no display needed, also as root in CI).
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN AND TARGET daraduvov)
    add_test(NAME WindowSmoke.RunsTenFramesUnderXvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:daraduvov> --frames 10)
    set_tests_properties(WindowSmoke.RunsTenFramesUnderXvfb PROPERTIES
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;DARADUVOV_HOME=${CMAKE_BINARY_DIR}/smoke-home;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/WindowLeaks.supp"
      TIMEOUT 120)
  endif()
endfunction()

# The ThreadSanitizer build (scripts/test --tsan): the tests of the code that threads share
# outside the graphics lock (the image cache's counts, the sound channels, the network worker)
# form one executable over the framework and the SDK alone, its cases labelled "tsan".
function(daraduvov_tsan_tests)
  add_executable(test_tsan
    tests/framework/app/SharedImageCacheTest.cpp
    tests/framework/sound/SoundManagerTest.cpp
    tests/sdk/network/DudezaNetworkTest.cpp
    tests/support/SdkHttpsServer.cpp
    tests/support/SoundFiles.cpp
    tests/support/TempDir.cpp
    tests/support/TestMain.cpp)
  target_include_directories(test_tsan PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test_tsan PRIVATE daraduvov_sdk daraduvov_framework GTest::gtest GTest::gmock)
  gtest_discover_tests(test_tsan
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300 LABELS tsan)
endfunction()

# Each bench/*.cpp is a Google Benchmark executable bench_NAME; built, never run by the tests.
function(daraduvov_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(b ${benches})
    get_filename_component(name ${b} NAME_WE)
    add_executable(bench_${name} ${b})
    target_link_libraries(bench_${name} PRIVATE daraduvov_tools daraduvov_services daraduvov_sdk
      daraduvov_game daraduvov_framework benchmark::benchmark_main)
  endforeach()
endfunction()

# Each fuzz/*.cpp is a libFuzzer target fuzz_NAME (scripts/fuzz builds them with clang).
function(daraduvov_fuzzers)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(f ${fuzzers})
    get_filename_component(name ${f} NAME_WE)
    add_executable(fuzz_${name} ${f})
    target_link_libraries(fuzz_${name} PRIVATE daraduvov_services daraduvov_sdk daraduvov_game
      daraduvov_framework)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()
