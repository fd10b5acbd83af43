# files: the DOS file services, and the support for end-to-end runs of the
# real programs (scratch folders, program runs) that tests above pc/ use.
add_library(pc_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/buffered_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_look_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_replacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replacement_standing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_reason.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lock_wait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_stamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mapped_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cache_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kept_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbolic_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/child_program.cpp)
target_link_libraries(pc_files PUBLIC pc_test_hooks)

add_library(pc_test_runs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testing/scratch_dir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing/program_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing/read_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing/runs_together.cpp)
find_package(Threads REQUIRED)
target_link_libraries(pc_test_runs PUBLIC Threads::Threads)
# Where the programs and the sources are when the environment does not say.
target_compile_definitions(pc_test_runs PRIVATE
  QV_BUILD_BIN_DIR="${CMAKE_BINARY_DIR}/bin" QV_BUILD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

qv_add_unit_tests(pc_files_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/path_names_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buffered_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_operations_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_replacement_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replacement_standing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/error_reason_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/folder_lock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kept_listing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_lock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/testing/program_run_test.cpp
  LIBS pc_files pc_test_runs)

qv_add_fuzzer(text_reader_fuzz ${CMAKE_CURRENT_LIST_DIR}/text_reader_fuzz.cpp pc_files)
