/*
 * Checks where the wait hint goes after a message in a console window 30 columns wide. The hint
 * stays behind the message while at least one cell of the row remains free, and otherwise takes
 * the next row without its dash. Each case resets the console, writes the message, then the hint,
 * and reads both rows and the cursor back.
 */
#include "screen/wait_hint.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/console.h"
#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::Cells;
using testing::ResetAll;

TEST(WaitHint, FollowsTheMessageOrTakesTheNextRow) {
  struct Case {
    const char* name;
    // The separator and hint take 14 cells: 15 + 14 = 29 fits, 16 + 14 = 30 does not.
    int message_length;  // in a console window 30 columns wide
    std::string row, next_row;
    int cursor_column, cursor_row;  // window-relative, after the hint
  };
  const Case cases[] = {
      {"room behind", 5, "mmmmm - press Enter" + std::string(11, ' '), std::string(30, ' '), 20, 1},
      {"one cell short keeps the last free", 15, std::string(15, 'm') + " - press Enter ", std::string(30, ' '), 30, 1},
      {"no room", 16, std::string(16, 'm') + std::string(14, ' '), "press Enter" + std::string(19, ' '), 12, 2},
      {"a full row goes on below", 30, std::string(30, 'm'), "press Enter" + std::string(19, ' '), 12, 2},
      {"nothing before", 0, "press Enter" + std::string(19, ' '), std::string(30, ' '), 12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    pc::console::SetWindow(11, 5, 40, 10);
    pc::console::Write(std::string(static_cast<std::size_t>(c.message_length), 'm'));
    WriteWaitHint(kPressEnter);
    EXPECT_EQ(Cells(11, 5, 30), c.row);
    EXPECT_EQ(Cells(11, 6, 30), c.next_row);
    EXPECT_EQ(pc::console::WhereX(), c.cursor_column);
    EXPECT_EQ(pc::console::WhereY(), c.cursor_row);
  }
}

}  // namespace
}  // namespace screen
