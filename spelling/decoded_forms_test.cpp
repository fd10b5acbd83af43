#include "spelling/decoded_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictionary_tool {
namespace {

// Two bins' stretches: forms 0-3 and 4-5, each in ascending byte order
// (bytes above 0x7F sort above the rest, a prefix below what extends it).
DecodedForms TwoStretches() {
  DecodedForms forms;
  for (const std::string& f : {std::string("b"), std::string("bb"), std::string("c\x01"), std::string("\xF0")})
    forms.Add(f);
  for (const std::string& f : {std::string("a"), std::string("z")}) forms.Add(f);
  return forms;
}

TEST(DecodedFormsTest, FindsWhereAWalkOfTheStretchWouldStop) {
  const DecodedForms forms = TwoStretches();
  ASSERT_EQ(forms.Count(), 6u);
  EXPECT_EQ(forms.Form(0), "b");
  EXPECT_EQ(forms.Form(3), "\xF0");
  EXPECT_EQ(forms.Form(5), "z");
  struct Case {
    std::uint32_t first, last;
    std::string coded;
    std::uint32_t at;
    bool held;
  };
  const Case cases[] = {
      {0, 4, "b", 0, true},           // the first
      {0, 4, "\xF0", 3, true},        // the last, a byte above 0x7F
      {0, 4, "bb", 1, true},          // one that extends the form before
      {0, 4, "a", 0, false},          // below all
      {0, 4, "ba", 1, false},         // between, longer than the one below
      {0, 4, "c", 2, false},          // a prefix of the one above
      {0, 4, "c\x01\x01", 3, false},  // one that extends the one below
      {0, 4, "\xF1", 4, false},       // above all: the end of the stretch
      {0, 4, "z", 3, false},          // held in the next stretch only; below 0xF0
      {4, 6, "z", 5, true},           // there
      {4, 6, "b", 5, false},          // held in the stretch before only
      {2, 2, "c\x01", 2, false},      // an empty stretch
      {3, 4, "\xF0", 3, true},        // a stretch of one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms.FirstAtOrAbove(c.first, c.last, c.coded), c.at) << c.coded << " in " << c.first << "-" << c.last;
    EXPECT_EQ(forms.Holds(c.first, c.last, c.coded), c.held) << c.coded << " in " << c.first << "-" << c.last;
  }
  DecodedForms none;
  EXPECT_EQ(none.FirstAtOrAbove(0, 0, "a"), 0u);
  EXPECT_FALSE(none.Holds(0, 0, "a"));
}

// Every form of a long stretch is found at its own place, and every gap
// between two neighbours gives the place above it.
TEST(DecodedFormsTest, EachFormOfALongStretchIsFoundAtItsPlace) {
  DecodedForms forms;
  std::vector<std::string> added;
  for (int i = 0; i < 1000; ++i) {
    added.push_back(std::string(1, static_cast<char>('a' + i / 40)) +
                    std::string(static_cast<std::size_t>(i % 40 + 1), 'm'));
    forms.Add(added.back());
  }
  forms.ShrinkToFit();
  for (std::uint32_t i = 0; i < added.size(); ++i) {
    ASSERT_EQ(forms.Form(i), added[i]);
    ASSERT_EQ(forms.FirstAtOrAbove(0, forms.Count(), added[i]), i) << added[i];
    ASSERT_EQ(forms.FirstAtOrAbove(0, forms.Count(), added[i] + "a"), i + 1) << added[i];
  }
}

}  // namespace
}  // namespace dictionary_tool
