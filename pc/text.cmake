# text: code page 865, the editor's character set, and its Unicode glyphs.
add_library(pc_text STATIC
  ${CMAKE_CURRENT_LIST_DIR}/code_page_865.cpp
)

qv_add_unit_tests(pc_text_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/code_page_865_test.cpp
  LIBS pc_text)
