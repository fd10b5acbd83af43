#include "ispell_pipe/pipe_input.h"

#include <gtest/gtest.h>

#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

TEST(PipeInputTest, LinesOverlongOnesPassedOverAndTheLastWithoutLineEnd) {
  pc::testing::ScratchDir dir;
  const std::string big(200000, 'x');
  dir.Write("in", "one\r\n" + big + "\n\ntwo\n" + std::string(11, 'y') + "\nthree");
  pc::File file;
  ASSERT_EQ(file.Open(dir.PathOf("in"), pc::OpenMode::kRead), 0);
  PipeInput input(file, 10);
  std::vector<std::string> got;
  std::string_view line;
  for (PipeInput::Got g; (g = input.Next(line)) != PipeInput::Got::kEnd;) {
    ASSERT_NE(g, PipeInput::Got::kError);
    got.push_back(g == PipeInput::Got::kOverlong ? "(overlong)" : std::string(line));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"one", "(overlong)", "", "two", "(overlong)", "three"}));
}

// Taken in pieces, a line of any length comes in pieces of at most the limit
// (and its line end), cut after a blank, else after an ASCII byte, so that
// no word and no character of UTF-8 is cut where another cut was possible.
TEST(PipeInputTest, LongLinesInPiecesCutAtBlanks) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::string e_acute = "\xC3\xA9";
  const Case cases[] = {
      {"short lines whole", "one\r\ntwo\n" + std::string(11, 'y') + "\nend", {"one", "two", std::string(11, 'y'), "end"}},
      {"cut after the last blank", "abc def ghi jkl\nx\n", {"abc def ", "ghi jkl", "x"}},
      {"a word longer than the limit", std::string(25, 'w') + "\n", {std::string(10, 'w'), std::string(10, 'w'), "wwwww"}},
      {"UTF-8 kept whole", "a" + e_acute + e_acute + e_acute + e_acute + e_acute + e_acute + "\n",
       {"a", e_acute + e_acute + e_acute + e_acute + e_acute, e_acute}},
      {"no line end", "abc def ghi jkl", {"abc def ", "ghi jkl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::testing::ScratchDir dir;
    dir.Write("in", c.text);
    pc::File file;
    ASSERT_EQ(file.Open(dir.PathOf("in"), pc::OpenMode::kRead), 0);
    PipeInput input(file, 10, PipeInput::Long::kInPieces);
    std::vector<std::string> got;
    std::string_view line;
    for (PipeInput::Got g; (g = input.Next(line)) != PipeInput::Got::kEnd;) {
      ASSERT_EQ(g, PipeInput::Got::kLine);
      got.push_back(std::string(line));
    }
    EXPECT_EQ(got, c.pieces);
  }
}

}  // namespace
}  // namespace dictionary_tool
