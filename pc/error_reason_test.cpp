/*
 * Compares ErrorReason with fixed English texts, so it relies on the C library's untranslated
 * messages and on Linux numbering, where 11 equals EWOULDBLOCK.
 */
#include "pc/error_reason.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace pc {
namespace {

TEST(ErrorReason, WordsForTheNumbersTheMessagesShow) {
  struct Case {
    int code;
    const char* reason;
  };
  const Case cases[] = {
      {0, ""},
      {ENOENT, "No such file or directory"},
      {ENOSPC, "No space left on device"},
      {11, "in use by another run"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorReason(c.code), c.reason) << c.code;
}

}  // namespace
}  // namespace pc
