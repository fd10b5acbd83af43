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
