/*
 * Covers the arguments, information requests, the end of the program and the random range. Exit
 * does not return, so one test installs a handler that throws to get control back, while another
 * lets the real ending run in a child process and checks its status.
 */
#include "pc/process.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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
  // An empty call must replace the earlier list, not keep it.
  SetArguments(0, nullptr);
  EXPECT_TRUE(Arguments().empty());
}

TEST(Process, HelpAndVersionAreAnsweredOnStandardOutput) {
  char a0[] = "qvlex";
  char a1[] = "/G";
  char help[] = "--help";
  char version[] = "--version";
  // Starts like a known option, so it shows that only whole arguments match.
  char other[] = "--helpx";
  const struct {
    std::vector<char*> argv;
    bool answered;
    std::string out;
  } cases[] = {
      {{a0}, false, ""},
      {{a0, a1, other}, false, ""},
      {{a0, a1, help}, true, "usage\n"},
      {{a0, version, help}, true, "3.0\n"},  // the first one given is answered
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    // Copied because the case is const and the function takes char**. No null ends the list, so
    // only argc bounds it.
    std::vector<char*> argv = c.argv;
    const bool answered = AnswerInfoRequest(static_cast<int>(argv.size()), argv.data(), "usage\n", "3.0\n");
    EXPECT_EQ(answered, c.answered) << argv.size();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out) << argv.size();
  }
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
  // The handler threw before the host was reached, so nothing was finished.
  EXPECT_EQ(host.Finishes(), 0);
  // The handler stays set until cleared and would catch Exit calls in later tests.
  SetExitHandler(nullptr);
}

TEST(ProcessDeathTest, ExitFinishesTheHostAndEndsWithTheCode) {
  // This style runs the test again in a fresh process instead of only forking the current one.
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
  // With 2000 draws over 7 values, a missing one means the range is wrong, not bad luck.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_LT(RandomBelow(0xFFFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace pc
