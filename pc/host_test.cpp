/*
 * Checks when the host is asked to draw: PresentNow on each call, PresentSoon only for a changed
 * screen or cursor and a passed interval. The timed tests call PresentNow first, which sets the
 * picture and time that later calls are compared with.
 */
#include "pc/host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pc/console.h"
#include "pc/testing/fake_host.h"
#include "pc/video_memory.h"

namespace pc {
namespace {

TEST(Host, DoNothingHostUntilOneIsSet) {
  testing::ResetMachine();
  SetHost(nullptr);
  EXPECT_EQ(CurrentHost().NextEvent(-1).kind, KeyEvent::Kind::kEndOfInput);
  CurrentHost().Present();
  CurrentHost().Beep();
  // The null host reports the end of input, so ReadKey gives back its argument.
  EXPECT_EQ(console::ReadKey(13), 13);
}

TEST(Host, PresentSoonDrawsAtMostEveryFewTensOfMilliseconds) {
  auto& host = testing::ResetMachine();
  PresentNow();
  const int start = host.Presents();
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 100000; ++i) {
    Video().Put(1, 1, static_cast<std::uint8_t>('0' + i % 10), 0x07);
    PresentSoon();
  }
  const auto spent = std::chrono::steady_clock::now() - begin;
  // One draw per full 30 ms, plus one: 95 ms of looping allows 3 + 1 = 4 draws.
  const auto allowed = spent / std::chrono::milliseconds(30) + 1;
  EXPECT_LE(host.Presents() - start, allowed);
}

TEST(Host, PresentSoonDrawsAChangeOnceTheIntervalHasPassed) {
  auto& host = testing::ResetMachine();
  PresentNow();
  const int start = host.Presents();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  PresentSoon();  // nothing new: nothing drawn
  EXPECT_EQ(host.Presents(), start);
  console::Write("x");
  EXPECT_EQ(host.Presents(), start + 1);
}

TEST(Host, PresentSoonNoticesACursorMove) {
  auto& host = testing::ResetMachine();
  PresentNow();
  const int start = host.Presents();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  console::GoTo(10, 10);
  PresentSoon();
  EXPECT_EQ(host.Presents(), start + 1);
}

TEST(Host, PresentNowAlwaysDraws) {
  auto& host = testing::ResetMachine();
  PresentNow();
  PresentNow();
  // No starting count is subtracted, so this relies on ResetMachine leaving the count at zero.
  EXPECT_EQ(host.Presents(), 2);
}

}  // namespace
}  // namespace pc
