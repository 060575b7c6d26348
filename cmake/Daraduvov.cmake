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

# Test binaries whose cases still run one process each, as "BINARY|REASON": each case carries
# the CTest label "per-case: REASON" (ctest -L per-case finds them). Every other binary runs all
# its cases in one process, as one CTest test named after it; moving a binary into or out of
# this list is all it takes.
set(DARADUVOV_PER_CASE_TESTS
  # Whole-game runs of a minute or more each: one a process spreads them over the cores (the
  # screen tour is one case a segment).
  "test_e2e|whole-game runs spread over the cores"
)

# tests/support/ is a library shared by all tests; every other folder below tests/ that holds
# .cpp files becomes one test executable (tests/framework/util -> test_framework_util), run as
# one CTest test, or case by case when DARADUVOV_PER_CASE_TESTS names it.
# The test files compiled on their own: each names at file scope what another file of its binary
# names too (a constant, a fixture, a using-directive).
set(DARADUVOV_TESTS_APART
  tests/framework/graphics/ImageLibTest.cpp
  tests/framework/platform/PhotoPickerTest.cpp
  tests/framework/sound/SoundManagerTest.cpp
  tests/framework/widgets/DialogTest.cpp
  tests/framework/widgets/ShellWidgetsTest.cpp
  tests/game/board/PhysicsIntegrationTest.cpp
  tests/game/board/PolyTest.cpp
  tests/game/kit/UiKitEndToEndTest.cpp
  tests/game/rules/e2e/PlayFieldEndToEndTest.cpp
  tests/game/rules/e2e/PowersEndToEndTest.cpp)
list(TRANSFORM DARADUVOV_TESTS_APART PREPEND ${CMAKE_SOURCE_DIR}/)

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
    # A test file's own cost is mostly the test framework's and the headers' inline code: compiled
    # eight files to a unit, it is made once for eight.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    set_source_files_properties(${DARADUVOV_TESTS_APART} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    # Linked after the resource bundle is written, with the generator's link (a target
    # dependency would hold back the compile of its sources too, until the generator has run).
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:contentgen>)
    set(reason "")
    foreach(entry ${DARADUVOV_PER_CASE_TESTS})
      if(entry MATCHES "^${target}\\|(.*)$")
        set(reason ${CMAKE_MATCH_1})
      endif()
    endforeach()
    # The timeouts only stop a hung run: the whole-game checks and a whole binary in one process
    # get room for a suite that fills every core.
    if(reason)
      gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy"
                   TIMEOUT 900
                   LABELS "per-case: ${reason}")
    else()
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 1200)
    endif()
  endforeach()

  # The generated table sources (resource ids, groups, atlases, layout constants) are what
  # tools/gametables/generate.py writes from the tables.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME GameTables.SourcesAreGeneratedFromTheTables
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gametables/check_tables.py)

  # Every command the README shows, run as it shows it (from the repository's root, with build/
  # standing for this build): the scripted runs, and the other commands, whose test also fails
  # naming a command it has no way to run.
  if(TARGET daraduvov)
    foreach(test ScriptedRuns:runs Commands:others)
      string(REPLACE ":" ";" test ${test})
      list(GET test 0 name)
      list(GET test 1 kind)
      add_test(NAME Readme.${name}RunAsShown
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/readme-commands.py
                ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR} ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
      set_tests_properties(Readme.${name}RunAsShown PROPERTIES
        ENVIRONMENT "SDL_AUDIODRIVER=dummy;DARADUVOV_BUNDLE=${CMAKE_BINARY_DIR}/bundle"
        TIMEOUT 600)
    endforeach()
  endif()

  # A player's starts print nothing on either stream (diagnostic lines other than errors are
  # asked for with DARADUVOV_LOG), and --version is one line.
  if(TARGET daraduvov)
    add_test(NAME QuietTerminal.APlayersStartsPrintNothing
      COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/quiet-terminal.sh $<TARGET_FILE:daraduvov> ${CMAKE_SOURCE_DIR})
    set_tests_properties(QuietTerminal.APlayersStartsPrintNothing PROPERTIES
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;DARADUVOV_BUNDLE=${CMAKE_BINARY_DIR}/bundle"
      TIMEOUT 600)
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

# Each bench/*.cpp is a Google Benchmark executable bench_NAME. One CTest test runs each of them
# once, briefly, so that none rots (the Release build of scripts/frame-check runs it).
function(daraduvov_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  set(programs "")
  foreach(b ${benches})
    get_filename_component(name ${b} NAME_WE)
    add_executable(bench_${name} ${b})
    target_link_libraries(bench_${name} PRIVATE daraduvov_tools daraduvov_services daraduvov_sdk
      daraduvov_game daraduvov_framework benchmark::benchmark_main)
    add_dependencies(bench_${name} bundle)
    list(APPEND programs $<TARGET_FILE:bench_${name}>)
  endforeach()
  add_test(NAME Benchmarks.EachRunsOnce
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/run-each-once.sh ${CMAKE_BINARY_DIR}/bundle ${programs})
  set_tests_properties(Benchmarks.EachRunsOnce PROPERTIES LABELS bench TIMEOUT 1800)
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
