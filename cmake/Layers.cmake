# A target's files compile as a unity build, sixteen to a chunk, or all in one with WHOLE
# (the test programs, which are mostly the code of the templates their files share): most
# of a file's build is the code of the headers and templates it shares with the others
# (the standard library's, the engine's, GoogleTest's), which a chunk builds once.
# STREVAN_BATCH off compiles each file alone. A chunk's files see each other's file-local
# names (anonymous namespace, static), so no two files of a target may define one alike:
# scripts/privatenames checks the lists of sources written here under targetsources/. A
# test fixture in an unnamed namespace then sits in a file another includes, which GCC
# warns of as if that were a header.
function(strevan_unity_build name)
  cmake_parse_arguments(B "WHOLE" "" "" ${ARGN})
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/targetsources/${name}.sources
    CONTENT "$<TARGET_PROPERTY:${name},SOURCE_DIR>\n$<JOIN:$<TARGET_PROPERTY:${name},SOURCES>,\n>\n")
  if(NOT STREVAN_BATCH)
    return()
  endif()
  if(B_WHOLE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  else()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# Files whose loops run over every pixel or cell keep full optimisation in the debug build
# too, where the sanitizers' runs spent most of their time in them. Each compiles apart
# from its target's unity chunks and shared headers (its options differ from theirs).
function(strevan_optimised_in_debug)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# One static library per layer. Sources are picked up from the layer's folders and their
# sub-folders, so adding a file or a folder needs no edit here; EXCLUDE names sub-folders
# that other targets build. A layer with no sources yet is an empty interface.
function(strevan_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  # The layers bottom first, for the tests' reset steps (strevan_link_resets).
  set_property(GLOBAL APPEND PROPERTY STREVAN_LAYERS ${name})
  set(sources "")
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS L_EXCLUDE)
    set(folder "${CMAKE_SOURCE_DIR}/${dir}")
    foreach(source IN LISTS sources)
      cmake_path(IS_PREFIX folder "${source}" NORMALIZE excluded)
      if(excluded)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    strevan_unity_build(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Source ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    strevan_shared_headers(${name} layer_headers HEADERS
      <algorithm> <atomic> <cmath> <cstdint> <cstring> <functional> <memory> <mutex> <string> <vector>)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/Source ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# Headers that nearly every file of a family of targets parses, precompiled once by
# <owner> and used by each member; the first member makes the owner with the family's
# headers and libraries (for their include folders and macros). SDL's flags define
# _REENTRANT (nothing to glibc) in the targets that link it; a precompiled header needs
# the same macros, so every member defines it. Optimised code parses the headers in each
# file: GCC 12 takes the standard library's code from a precompiled header for ours in
# the optimiser's warnings (a false -Warray-bounds in std::string). UNOPTIMISED names a
# family built without optimisation in every build, which shares them in each. The fuzz
# build parses them in each file: its files differ in their sanitizer options.
function(strevan_shared_headers name owner)
  cmake_parse_arguments(H "UNOPTIMISED" "" "HEADERS;DEPS" ${ARGN})
  if(STREVAN_FUZZ OR NOT (CMAKE_BUILD_TYPE STREQUAL "Debug" OR H_UNOPTIMISED))
    return()
  endif()
  if(NOT TARGET ${owner})
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${owner}.cpp CONTENT "")
    add_library(${owner} OBJECT ${CMAKE_BINARY_DIR}/${owner}.cpp)
    target_link_libraries(${owner} PRIVATE ${H_DEPS})
    target_compile_definitions(${owner} PRIVATE _REENTRANT)
    if(H_UNOPTIMISED)
      target_compile_options(${owner} PRIVATE -O0)
    endif()
    target_precompile_headers(${owner} PRIVATE ${H_HEADERS})
  endif()
  # The headers are C++; C files parse their own.
  get_target_property(c_sources ${name} SOURCES)
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  set_source_files_properties(${c_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()

# One test program per test folder, linked against the named layers. TIMEOUT: the seconds
# the program may run, a few times its usual run under the sanitizers (120 unless given).
function(strevan_tests name)
  cmake_parse_arguments(T "" "TIMEOUT" "DIRS;DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(sources "")
  foreach(dir IN LISTS T_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  strevan_unity_build(${name} WHOLE)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} test_support test_main port_keepgldriver GTest::gtest GTest::gmock)
  # Once the directory has named all the program's libraries.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL strevan_link_resets ${name})")
  # An optimised build keeps its libraries' full optimisation; the tests' own code needs
  # none, and builds fastest without it and on the shared headers.
  target_compile_options(${name} PRIVATE -O0)
  strevan_shared_headers(${name} test_headers UNOPTIMISED
    HEADERS <gtest/gtest.h> <algorithm> <cmath> <cstring> <filesystem> DEPS test_support GTest::gtest)
  # GCC 12's sanitizer runtime takes a dynamic TLS block that malloc placed 16 bytes past
  # a page boundary for an old glibc layout and reads its bounds from the two words before
  # it; the leak check then scans that made-up range and its tracer dies with signal 11.
  # Mesa's and LLVM's thread locals live in such blocks, so GL tests failed at exit now and
  # then. Without the interception they are plain heap blocks to the leak check, reached
  # from the thread's own records, and no run loses any. One variable only (leak checks
  # are on by default under AddressSanitizer, and the leak check's options take the
  # common flags too: exitcode=23 ends a program with a leak or an address fault with a
  # status of its own, never the 1 of the game's fatal error). scripts/test sets the
  # raster threads.
  strevan_test_program(${name} ${T_TIMEOUT} "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:intercept_tls_get_addr=0:exitcode=23")
endfunction()

# Links a test program with the reset steps (tests/support/resets/<layer>.cpp, the
# objects resets_<layer>) of every layer it links, directly or through other libraries, so
# that its main puts their state back before each test.
function(strevan_link_resets name)
  set(linked "")
  set(pending ${name})
  while(pending)
    list(POP_FRONT pending target)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries ${target} ${property})
      foreach(library IN LISTS libraries)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" library "${library}")
        if(TARGET "${library}" AND NOT library IN_LIST linked)
          list(APPEND linked ${library})
          list(APPEND pending ${library})
        endif()
      endforeach()
    endforeach()
  endwhile()
  foreach(library IN LISTS linked)
    if(TARGET resets_${library})
      target_link_libraries(${name} PRIVATE resets_${library})
    endif()
  endforeach()
endfunction()

# Registers a GoogleTest program's tests: each test by its name, labelled "single", so
# `ctest` runs each in a process of its own and `ctest -R Suite.Test` runs one; and, with
# `ctest -C programs` only, the whole program as one test named after it and labelled
# "program", which the test command runs instead (`ctest -C programs -LE single`) and
# scripts/sweep runs in many orders: under the sanitizers a process's start costs about as
# much as most tests. A failing program's output names each failing test and shows its
# messages. Programs start before the shorter scenarios, the longest (by its time limit)
# first, so that none runs alone at the end; the state a program's tests share goes back
# to a fresh process's before each test (strevan_link_resets). A program that runs past
# <timeout> seconds fails, and so does a test run alone: a loop that stalls fails the
# command instead of holding it.
# <environment> is one variable (a list would be split into two properties); the rest goes
# to gtest_discover_tests. With PARTS <filter> <part>..., the program runs in one process
# per part instead of whole, as <name>.<part> with the test filter <filter>, "@" in it
# standing for the part: for programs whose parts must not share a process.
function(strevan_test_program name timeout environment)
  cmake_parse_arguments(P "" "" "PARTS" ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${P_UNPARSED_ARGUMENTS}
    PROPERTIES LABELS single ENVIRONMENT "${environment}" TIMEOUT ${timeout})
  set(runs "")
  if(P_PARTS)
    list(POP_FRONT P_PARTS filter)
    foreach(part IN LISTS P_PARTS)
      string(REPLACE "@" "${part}" part_filter "${filter}")
      string(APPEND runs "  strevan_whole_run(${name}.${part} --gtest_filter=${part_filter})\n")
    endforeach()
  else()
    set(runs "  strevan_whole_run(${name})\n")
  endif()
  set(whole ${CMAKE_CURRENT_BINARY_DIR}/${name}_whole.cmake)
  file(GENERATE OUTPUT ${whole} CONTENT "if(CTEST_CONFIGURATION_TYPE STREQUAL \"programs\")
  function(strevan_whole_run test)
    add_test(\${test} \"$<TARGET_FILE:${name}>\" \${ARGN})
    set_tests_properties(\${test} PROPERTIES ENVIRONMENT \"${environment}\" COST ${timeout} TIMEOUT ${timeout} LABELS program)
  endfunction()
${runs}endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${whole})
endfunction()

# One benchmark program per source file in bench/.
function(strevan_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
