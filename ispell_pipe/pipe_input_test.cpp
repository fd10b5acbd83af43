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

}  // namespace
}  // namespace dictionary_tool
