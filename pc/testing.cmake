# testing: support for tests - the fake host and the machine reset.
add_library(pc_testing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testing/fake_host.cpp)
target_link_libraries(pc_testing PUBLIC pc_core)
