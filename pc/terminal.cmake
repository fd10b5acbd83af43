# terminal: the terminal and headless hosts, key decoding, boot.
add_library(pc_terminal STATIC
  ${CMAKE_CURRENT_LIST_DIR}/boot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_modes.cpp
)
target_link_libraries(pc_terminal PUBLIC pc_text pc_core)

qv_add_unit_tests(pc_terminal_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/key_decoder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_input_test.cpp
  LIBS pc_testing pc_terminal pc_core)

qv_add_fuzzer(key_decoder_fuzz ${CMAKE_CURRENT_LIST_DIR}/key_decoder_fuzz.cpp pc_terminal pc_core)
