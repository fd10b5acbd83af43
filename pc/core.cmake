# The settings tests give the programs through the environment.
add_library(pc_test_hooks STATIC ${CMAKE_CURRENT_LIST_DIR}/test_hooks.cpp)
# None of them, for a library loaded into another program: its objects are
# linked whole, so that the archive above is never taken.
add_library(pc_no_test_hooks OBJECT ${CMAKE_CURRENT_LIST_DIR}/test_hooks_unset.cpp)

# core: the machine itself - video memory, video BIOS, keyboard status, host,
# console with its key input, process and memory.
add_library(pc_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/video_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_bios.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory.cpp)
target_link_libraries(pc_core PUBLIC pc_test_hooks)

qv_add_unit_tests(pc_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/video_memory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/video_bios_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyboard_status_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory_test.cpp
  LIBS pc_testing pc_core)

qv_add_fuzzer(pc_console_fuzzer ${CMAKE_CURRENT_LIST_DIR}/console_fuzzer.cpp pc_testing pc_core)
