# qv_add_unit_tests(NAME SOURCES... LIBS ...): one GoogleTest binary per unit folder.
function(qv_add_unit_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QV_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    DISCOVERY_TIMEOUT 60)
endfunction()

# qv_add_fuzzer(NAME SOURCE LIBS...): a libFuzzer target for a reader of outside input.
# With QV_FUZZ (clang) it is a real fuzzer that CTest runs for a short while from
# its seed corpus; otherwise the same entry point replays the seeds as a test.
set(QV_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzzer runs under CTest")
function(qv_add_fuzzer name source)
  set(libs ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_corpus/${name})
  set_property(GLOBAL APPEND PROPERTY QV_FUZZERS ${name})
  if(QV_FUZZ)
    add_executable(${name} ${source})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${libs})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    set(work ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus)
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              $<TARGET_FILE:${name}> -max_total_time=${QV_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 ${work} ${corpus})
    add_test(NAME fuzz.${name}.setup COMMAND ${CMAKE_COMMAND} -E make_directory ${work})
    set_tests_properties(fuzz.${name}.setup PROPERTIES FIXTURES_SETUP fuzz.${name}.dir)
    set_tests_properties(fuzz.${name} PROPERTIES FIXTURES_REQUIRED fuzz.${name}.dir TIMEOUT 600)
    # Seeds given by hand with relative paths, one after the other, are all
    # found: a target that changed folder during an input would lose the next
    # ones. (The count of inputs run before INITED is no measure: it moves
    # when the machine is busy.)
    add_test(NAME fuzz.${name}.relative_corpus
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 sh -c [=[
        seeds=$(ls "$1" | wc -l)
        out=$("$0" "$1"/* 2>&1) || { echo "$out" | tail -n 5; exit 1; }
        ran=$(echo "$out" | grep -c '^Executed ')
        echo "seeds: $seeds, run: $ran"
        [ "$seeds" -gt 0 ] && [ "$ran" -eq "$seeds" ]]=] $<TARGET_FILE:${name}> fuzz_corpus/${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/pc/testing/fuzz_replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${libs})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # A relative path, as a user replaying seeds by hand gives it.
    add_test(NAME replay.${name} COMMAND $<TARGET_FILE:${name}> fuzz_corpus/${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()
