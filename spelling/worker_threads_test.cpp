#include "spelling/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace dictionary_tool {
namespace {

// Holds each work until all n have arrived, or gives up after a while: works
// that do not run side by side fail the test instead of hanging it.
class Meeting {
 public:
  explicit Meeting(std::size_t n) : n_(n) {}
  bool Arrive() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    all_.notify_all();
    return all_.wait_for(lock, std::chrono::seconds(20), [this] { return arrived_ >= n_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_;
  std::size_t n_;
  std::size_t arrived_ = 0;
};

TEST(SideBySide, EveryWorkOnceAllAtTheSameTimeTheFirstHere) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{8}, std::size_t{3}}) {
    SCOPED_TRACE(n);
    Meeting meeting(n);
    std::vector<std::atomic<int>> runs(n);
    std::vector<std::atomic<bool>> met(n);
    std::thread::id first;
    SideBySide(n, [&](std::size_t i) {
      if (i == 0) first = std::this_thread::get_id();
      ++runs[i];
      met[i] = meeting.Arrive();
    });
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(runs[i], 1) << i;
      EXPECT_TRUE(met[i]) << i;
    }
    if (n > 0) {
      EXPECT_EQ(first, std::this_thread::get_id());
    }
  }
}

TEST(SideBySide, ThreadsAreKeptForTheNextWork) {
  // A thread started for one work starts with a count of 0: a count above 1
  // shows a thread that served more than one.
  static thread_local int served = 0;
  std::atomic<int> most{0};
  for (int round = 0; round < 20; ++round) {
    SideBySide(4, [&most](std::size_t i) {
      if (i == 0) return;
      const int now = ++served;
      int before = most;
      while (now > before && !most.compare_exchange_weak(before, now)) {
      }
    });
  }
  EXPECT_GT(most, 1);
}

TEST(SideBySide, TwoCallersAtOnceEachGetTheirWorksDone) {
  std::atomic<long> sum_a{0}, sum_b{0};
  auto caller = [](std::atomic<long>& sum) {
    for (int round = 0; round < 50; ++round) {
      SideBySide(6, [&sum](std::size_t i) { sum += static_cast<long>(i) + 1; });
    }
  };
  std::thread a(caller, std::ref(sum_a));
  std::thread b(caller, std::ref(sum_b));
  a.join();
  b.join();
  EXPECT_EQ(sum_a, 50 * 21);
  EXPECT_EQ(sum_b, 50 * 21);
}

TEST(SideBySide, AWorkMayItselfWorkSideBySide) {
  std::atomic<int> inner{0};
  SideBySide(3, [&inner](std::size_t) { SideBySide(3, [&inner](std::size_t) { ++inner; }); });
  EXPECT_EQ(inner, 9);
}

}  // namespace
}  // namespace dictionary_tool
