// Byte-for-byte equality of two files' contents without printing whole
// dictionaries: on a difference, the sizes and the first differing byte.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace pc::testing {

inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at;
}

}  // namespace pc::testing
