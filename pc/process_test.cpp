#include "pc/process.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "pc/testing/fake_host.h"

namespace pc {
namespace {

struct ExitCalled {
  int code;
};

void ThrowOnExit(int code) { throw ExitCalled{code}; }

TEST(Process, ArgumentsFromArgv) {
  testing::ResetMachine();
  char a0[] = "/usr/bin/qvlex";
  char a1[] = "/G";
  char a2[] = "";
  char* argv[] = {a0, a1, a2, nullptr};
  SetArguments(3, argv);
  ASSERT_EQ(Arguments().size(), 3u);
  EXPECT_EQ(Arguments()[0], "/usr/bin/qvlex");
  EXPECT_EQ(Arguments()[1], "/G");
  EXPECT_EQ(Arguments()[2], "");
  SetArguments({"qvinst", "/L", "MY.CFG"});
  EXPECT_EQ(Arguments()[2], "MY.CFG");
  SetArguments(0, nullptr);
  EXPECT_TRUE(Arguments().empty());
}

TEST(Process, ExitGoesToTheHandlerWhenOneIsSet) {
  auto& host = testing::ResetMachine();
  SetExitHandler(ThrowOnExit);
  try {
    Exit(23);
    FAIL() << "Exit returned";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 23);
  }
  EXPECT_EQ(host.Finishes(), 0);
  SetExitHandler(nullptr);
}

TEST(ProcessDeathTest, ExitFinishesTheHostAndEndsWithTheCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing::ResetMachine();
        Exit(20);
      },
      ::testing::ExitedWithCode(20), "");
}

TEST(Process, RandomBelowStaysBelowTheBound) {
  EXPECT_EQ(RandomBelow(0), 0u);
  EXPECT_EQ(RandomBelow(1), 0u);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t r = RandomBelow(7);
    ASSERT_LT(r, 7u);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_LT(RandomBelow(0xFFFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace pc
