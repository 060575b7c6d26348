# Helpers that turn the folder layout into targets, so that adding a source, a test, a benchmark
# or a fuzz target needs no edit of the build files.

# The source files compiled on their own rather than eight to a unit with the others of their
# library or test binary (see the file).
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/unity-apart.txt DARADUVOV_UNITY_APART REGEX "^[^#]")
list(TRANSFORM DARADUVOV_UNITY_APART PREPEND ${CMAKE_SOURCE_DIR}/)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unity-apart.txt)

# One static library from every .cpp below DIR (main.cpp files excepted).
function(daraduvov_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # Every build compiles the libraries eight files to a unit, as the test binaries: the headers'
  # inline code is made once for eight files, and the Release build compiles the very units the
  # test build (and so CI) compiled, so that a file that compiles only with what a neighbour of
  # its unit includes cannot pass CI and break the Release build. Files that set options of
  # their own (the generator's) are compiled alone in any case.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  set_source_files_properties(${DARADUVOV_UNITY_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The SDK's modules come into a program with what it uses of them: the linker takes a module's
# objects from the library, and with the tracking module the registrars of its components. Each
# folder of the SDK is compiled as one unit, so that a unit is one module.
function(daraduvov_units_by_folder name dir)
  get_target_property(srcs ${name} SOURCES)
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${dir} ${src})
    get_filename_component(folder ${rel} DIRECTORY)
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${folder})
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD_MODE GROUP)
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

# Test binaries whose cases take minutes in all, as "BINARY|N": their cases run in N processes
# (GoogleTest's shards: each case in exactly one), CTest tests BINARY.1-of-N to BINARY.N-of-N, so
# that the binary's cases share the cores rather than finishing long after the rest.
set(DARADUVOV_SHARDED_TESTS
  "test_game_rules_e2e|3"
  "test_game_screens|2")

# The support files that need only the framework and the SDK: the entry point of every test
# binary (TestMain.cpp) and what it uses, and the helpers of the thread tests. They form
# daraduvov_test_base, which every test binary links, test_tsan too (below); a file that one of
# them comes to use belongs here, and the test build fails to link test_tsan while it is not.
set(DARADUVOV_TEST_BASE
  tests/support/TestMain.cpp
  tests/support/TestLog.cpp
  tests/support/TempDir.cpp
  tests/support/SoundFiles.cpp
  tests/support/SdkHttpsServer.cpp)

function(daraduvov_test_base)
  list(TRANSFORM DARADUVOV_TEST_BASE PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  add_library(daraduvov_test_base STATIC ${srcs})
  target_include_directories(daraduvov_test_base PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(daraduvov_test_base PUBLIC daraduvov_sdk daraduvov_framework GTest::gtest
    GTest::gmock)
  # GoogleTest's assertions end in an if/else of their own, whose else they bind themselves; gcc's
  # -Wdangling-else still flags each `if (x) EXPECT_...;` of the tests (clang does not), so the
  # test binaries leave it out with gcc, and a gcc test build with warnings as errors compiles.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(daraduvov_test_base PUBLIC $<$<COMPILE_LANGUAGE:CXX>:-Wno-dangling-else>)
  endif()
endfunction()

# The rest of tests/support/ is the library daraduvov_test_support over daraduvov_test_base; every
# other folder below tests/ that holds .cpp files becomes one test executable
# (tests/framework/util -> test_framework_util) linked with it, run as one CTest test, in shards
# when DARADUVOV_SHARDED_TESTS names it, or case by case when DARADUVOV_PER_CASE_TESTS does.
function(daraduvov_tests)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  list(TRANSFORM DARADUVOV_TEST_BASE PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE base)
  list(REMOVE_ITEM support ${base})
  add_library(daraduvov_test_support STATIC ${support})
  target_include_directories(daraduvov_test_support PUBLIC ${CMAKE_SOURCE_DIR})
  # The repository root, compiled into tests/support/SourceRoot.cpp alone (see SourceRoot.h).
  target_compile_definitions(daraduvov_test_support PRIVATE DARADUVOV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(daraduvov_test_support PUBLIC daraduvov_test_base daraduvov_tools
    daraduvov_services daraduvov_sdk daraduvov_game daraduvov_framework GTest::gtest GTest::gmock)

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
    # sixteen files to a unit, it is made once for sixteen.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    set_source_files_properties(${DARADUVOV_UNITY_APART} TARGET_DIRECTORY ${target}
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
    set(shards 1)
    foreach(entry ${DARADUVOV_SHARDED_TESTS})
      if(entry MATCHES "^${target}\\|([0-9]+)$")
        set(shards ${CMAKE_MATCH_1})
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
    elseif(shards GREATER 1)
      math(EXPR last "${shards} - 1")
      foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name ${target}.${number}-of-${shards})
        add_test(NAME ${name} COMMAND ${target})
        # The longest tests start first (a CTest without timings of earlier runs, as in a fresh
        # clone, starts tests in the order of their numbers, and these would finish last).
        set_tests_properties(${name} PROPERTIES TIMEOUT 1200 COST 100 ENVIRONMENT
          "SDL_AUDIODRIVER=dummy;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      endforeach()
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

  # The units of several files this build compiles: no two files of one define file-local
  # functions of one name (a call could take the other file's overload).
  add_test(NAME UnityBuild.NoFileLocalFunctionTwiceInAUnit
    COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/unity-names-test.sh ${CMAKE_BINARY_DIR})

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

# The tests of the code that threads share outside the graphics lock (the image cache's counts,
# the sound channels, the music queue on a device with a callback thread, the network worker, the
# tracking facade called from the start-up thread and the main thread at once): one
# executable over the framework and the SDK alone, and one over the game for the loading
# thread's binding beside the loading screen's frames, whose cases the ThreadSanitizer build
# (scripts/test --tsan) runs, labelled "tsan". The test build builds them too, with its own
# sanitizers, and runs none of them (the cases run in their folders' binaries): a file one needs
# and lacks fails that build, and so CI.
function(daraduvov_tsan_tests)
  add_executable(test_tsan
    ${CMAKE_SOURCE_DIR}/tests/framework/app/SharedImageCacheTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/framework/sound/SoundManagerTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/framework/sound/MusicTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/sdk/network/DudezaNetworkTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/sdk/tracking/TrackingThreadsTest.cpp)
  target_link_libraries(test_tsan PRIVATE daraduvov_test_base)
  # The game's code that the loading thread runs beside the main thread (the loading screen's
  # frames reading the handles the thread binds): a second executable, over the game too.
  add_executable(test_tsan_game
    ${CMAKE_SOURCE_DIR}/tests/game/screens/LoadingScreenThreadsTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/ScopedHome.cpp)
  target_link_libraries(test_tsan_game PRIVATE daraduvov_test_base daraduvov_game daraduvov_services)
  if(DARADUVOV_SANITIZE STREQUAL "thread")
    foreach(binary test_tsan test_tsan_game)
      gtest_discover_tests(${binary}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300 LABELS tsan)
    endforeach()
  endif()
endfunction()

# Each bench/*.cpp is a Google Benchmark executable bench_NAME. One CTest test runs each of them
# once, briefly, so that none rots: in the test build (and so in CI) under the sanitizers, and in
# the Release build of scripts/frame-check.
function(daraduvov_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  set(programs "")
  foreach(b ${benches})
    get_filename_component(name ${b} NAME_WE)
    add_executable(bench_${name} ${b})
    target_link_libraries(bench_${name} PRIVATE daraduvov_tools daraduvov_services daraduvov_sdk
      daraduvov_game daraduvov_framework benchmark::benchmark_main)
    # Linked after the resource bundle is written, as the test binaries are, so that its compile
    # need not wait for the generator.
    set_property(TARGET bench_${name} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:contentgen>)
    list(APPEND programs $<TARGET_FILE:bench_${name}>)
  endforeach()
  add_test(NAME Benchmarks.EachRunsOnce
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/run-each-once.sh ${CMAKE_BINARY_DIR}/bundle ${programs})
  set_tests_properties(Benchmarks.EachRunsOnce PROPERTIES LABELS bench TIMEOUT 1800)
endfunction()

# Each fuzz/*.cpp is a libFuzzer target fuzz_NAME: scripts/fuzz builds them with clang and the
# fuzzer's coverage; the clang test build builds them over its own libraries, without it, and
# runs each once over the inputs kept for it (fuzz/seeds/NAME/ and fuzz/findings/NAME/, read
# when the test runs) as the test Fuzz.NAME.KeptInputs.
function(daraduvov_fuzzers)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  if(DARADUVOV_TESTS)
    # libFuzzer's link puts the C++ library ahead of the shared sanitizer runtime, which must
    # come first: the target is run with the runtime preloaded.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
      OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  foreach(f ${fuzzers})
    get_filename_component(name ${f} NAME_WE)
    add_executable(fuzz_${name} ${f})
    target_link_libraries(fuzz_${name} PRIVATE daraduvov_services daraduvov_sdk daraduvov_game
      daraduvov_framework)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    if(DARADUVOV_TESTS)
      add_test(NAME Fuzz.${name}.KeptInputs
        COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/fuzz-replay.sh $<TARGET_FILE:fuzz_${name}>
                ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name} ${CMAKE_SOURCE_DIR}/fuzz/findings/${name})
      set_tests_properties(Fuzz.${name}.KeptInputs PROPERTIES LABELS fuzz TIMEOUT 600
        ENVIRONMENT "SDL_AUDIODRIVER=dummy;DARADUVOV_FUZZ_PRELOAD=${asan_runtime}")
    endif()
  endforeach()
endfunction()
