/*
 * Checks the switch parsing with a table of argument lists and, apart from it, the cutting of file
 * names from the arguments.
 */
#include "installer/command_line.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(CommandLineTest, Table) {
  struct Case {
    std::vector<std::string> arguments;  // behind the program's path
    bool extract;
    bool load;
    std::string name;
    int width;
  };
  // The name is taken from the third character on, at most 70 characters: the 68 n and AB fit,
  // CDEFGH is dropped.
  const std::string long_argument = "/L" + std::string(68, 'n') + "ABCDEFGH";  // 78 characters
  // In /C/LMY.CFG the name starts at the third character, so it is /LMY.CFG, and the first two
  // characters still count as /C.
  const Case cases[] = {
      {{}, false, false, "", 60},
      {{"/C"}, true, false, "", 60},
      {{"/c"}, true, false, "", 60},
      {{"x/cy"}, true, false, "", 60},  // anywhere in an argument
      {{"/40"}, false, false, "", 34},
      {{"/400"}, false, false, "", 34},
      {{"a/40b", "/C"}, true, false, "", 34},
      {{"/LMY.CFG"}, false, true, "MY.CFG", 60},
      {{"/lmy.cfg"}, false, true, "my.cfg", 60},
      {{"X/LMY.CFG"}, false, true, "LMY.CFG", 60},  // cut from the third character
      {{"/LA.CFG", "/LB.CFG"}, false, true, "B.CFG", 60},  // the later one counts
      {{"/L"}, false, true, "", 60},
      {{long_argument}, false, true, std::string(68, 'n') + "AB", 60},  // characters 3 to 72
      // The name is a path: it holds no switches.
      {{"/L/home/me/cfg/QV.CFG"}, false, true, "/home/me/cfg/QV.CFG", 60},
      {{"/L/tmp/c/40"}, false, true, "/tmp/c/40", 60},
      {{"/C", "/LMY.CFG"}, true, true, "MY.CFG", 60},
      {{"/C/LMY.CFG"}, true, true, "/LMY.CFG", 60},
      {{"C", "40", "L"}, false, false, "", 60},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // Read as an argument, this path would count as a load switch with the name
    // ome/Me/Bin/L/C/40/qvinst, and the rows without /L would fail.
    arguments.insert(arguments.begin(), "/home/Me/Bin/L/C/40/qvinst");  // never looked at
    const RunSettings s = ReadCommandLine(arguments);
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(s.extract, c.extract) << shown;
    EXPECT_EQ(s.load, c.load) << shown;
    EXPECT_EQ(s.configuration_name, c.name) << shown;
    EXPECT_EQ(s.help_line_width, c.width) << shown;
  }
}

TEST(CommandLineTest, FileNamesAreHiddenFromTheScreenSwitches) {
  // The cut is by position: x/lQ becomes x/ and loses even its switch letter.
  const std::vector<std::string> arguments = {"/usr/Bin/qvinst", "/L/home/Bob/QV.CFG", "/G", "x/lQ"};
  const std::vector<std::string> expected = {"/usr/Bin/qvinst", "/L", "/G", "x/"};
  EXPECT_EQ(ArgumentsWithoutFileNames(arguments), expected);
}

}  // namespace
}  // namespace installer
