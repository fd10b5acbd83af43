#include "spelling/worker_threads.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <new>
#include <stdexcept>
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

std::size_t ThreadsOfTheProcess() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

TEST(WorkerThreadsTest, EveryWorkOnceAllAtTheSameTimeTheFirstHere) {
  WorkerThreads workers(4);
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{8}, std::size_t{3}}) {
    SCOPED_TRACE(n);
    Meeting meeting(n);
    std::vector<std::atomic<int>> runs(n);
    std::vector<std::atomic<bool>> met(n);
    std::thread::id first;
    workers.SideBySide(n, [&](std::size_t i) {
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

TEST(WorkerThreadsTest, ThreadsAreKeptForTheNextWorkAndJoinedByTheirOwner) {
  // A sanitizer's own thread, started with the first thread, counts alike
  // before and after.
  std::thread([] {}).join();
  const std::size_t before = ThreadsOfTheProcess();
  {
    WorkerThreads workers(4);
    // A thread started for one work starts with a count of 0: a count above
    // 1 shows a thread that served more than one.
    static thread_local int served = 0;
    std::atomic<int> most{0};
    for (int round = 0; round < 20; ++round) {
      workers.SideBySide(4, [&most](std::size_t i) {
        if (i == 0) return;
        const int now = ++served;
        int seen = most;
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
      });
    }
    EXPECT_GT(most, 1);
    EXPECT_GT(ThreadsOfTheProcess(), before);
  }
  EXPECT_EQ(ThreadsOfTheProcess(), before);
}

TEST(WorkerThreadsTest, TwoCallersAtOnceEachGetTheirWorksDone) {
  WorkerThreads workers(6);
  std::atomic<long> sum_a{0}, sum_b{0};
  auto caller = [&workers](std::atomic<long>& sum) {
    for (int round = 0; round < 50; ++round) {
      workers.SideBySide(6, [&sum](std::size_t i) { sum += static_cast<long>(i) + 1; });
    }
  };
  std::thread a(caller, std::ref(sum_a));
  std::thread b(caller, std::ref(sum_b));
  a.join();
  b.join();
  EXPECT_EQ(sum_a, 50 * 21);
  EXPECT_EQ(sum_b, 50 * 21);
}

TEST(WorkerThreadsTest, AWorkMayItselfWorkSideBySide) {
  WorkerThreads workers(3);
  std::atomic<int> inner{0};
  workers.SideBySide(3, [&](std::size_t) { workers.SideBySide(3, [&inner](std::size_t) { ++inner; }); });
  EXPECT_EQ(inner, 9);
}

TEST(WorkerThreadsTest, OneThreadRunsEveryWorkHereInOrderAndStartsNone) {
  std::thread([] {}).join();
  const std::size_t before = ThreadsOfTheProcess();
  WorkerThreads workers(1);
  std::vector<std::size_t> order;
  workers.SideBySide(5, [&](std::size_t i) {
    EXPECT_EQ(ThreadsOfTheProcess(), before);
    order.push_back(i);
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(workers.For(std::size_t{1} << 30, 1), 1u);
}

TEST(WorkerThreadsTest, TheThreadsAWorkIsSharedAmong) {
  struct Case {
    unsigned asked;
    std::size_t items, threshold;
    unsigned most, shared;
  };
  const Case cases[] = {
      {1, 1000, 10, 1, 1},
      {3, 1000, 10, 3, 3},
      {3, 9, 10, 3, 1},  // below the threshold: one
      {3, 10, 10, 3, 3},
      {kMostWorkerThreads, 1000, 10, kMostWorkerThreads, kMostWorkerThreads},
      {100, 1000, 10, kMostWorkerThreads, kMostWorkerThreads},  // never above the cap
  };
  for (const Case& c : cases) {
    const WorkerThreads workers(c.asked);
    EXPECT_EQ(workers.Most(), c.most) << c.asked;
    EXPECT_EQ(workers.For(c.items, c.threshold), c.shared) << c.asked << " " << c.items;
  }
  ::unsetenv("QVDICT_THREADS");
  const WorkerThreads machine;
  EXPECT_GE(machine.Most(), 1u);
  EXPECT_LE(machine.Most(), kMostWorkerThreads);
  // A test fixes the count, whatever the machine has.
  const struct {
    const char* setting;
    unsigned most;
  } settings[] = {{"1", 1}, {"3", 3}, {"0", 1}, {"100", kMostWorkerThreads}, {"x", machine.Most()}};
  for (const auto& s : settings) {
    ASSERT_EQ(::setenv("QVDICT_THREADS", s.setting, 1), 0);
    EXPECT_EQ(WorkerThreads().Most(), s.most) << s.setting;
    EXPECT_EQ(WorkerThreads(2).Most(), 2u) << s.setting;  // the owner's own count comes first
  }
  ::unsetenv("QVDICT_THREADS");
}

// A work that throws, on this thread or another: every other work has ended
// when the caller gets the exception, of its own type.
TEST(WorkerThreadsTest, TheFirstExceptionReachesTheCallerOnceEveryWorkHasEnded) {
  WorkerThreads workers(4);
  for (const std::size_t thrower : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(thrower);
    std::atomic<int> ended{0};
    std::atomic<bool> back{false};
    std::atomic<bool> thrown{false};
    Meeting meeting(4);
    bool caught = false;
    try {
      workers.SideBySide(4, [&](std::size_t i) {
        meeting.Arrive();
        if (i == thrower) {
          thrown = true;
          throw std::bad_alloc();
        }
        // The others end after the throw, and before the caller is back.
        while (!thrown) std::this_thread::yield();
        EXPECT_FALSE(back);
        ++ended;
      });
    } catch (const std::bad_alloc&) {
      caught = true;
    }
    back = true;
    EXPECT_TRUE(caught);
    EXPECT_EQ(ended, 3);
  }
  // The threads serve the next work as before.
  std::atomic<int> runs{0};
  workers.SideBySide(4, [&runs](std::size_t) { ++runs; });
  EXPECT_EQ(runs, 4);
}

TEST(WorkerThreadsTest, AfterAFailureNoWorkBegins) {
  // With one thread the works run one after another: the throw of the
  // second keeps the rest from beginning.
  WorkerThreads workers(1);
  std::vector<std::size_t> begun;
  EXPECT_THROW(workers.SideBySide(5,
                                  [&begun](std::size_t i) {
                                    begun.push_back(i);
                                    if (i == 1) throw std::runtime_error("second");
                                  }),
               std::runtime_error);
  EXPECT_EQ(begun, (std::vector<std::size_t>{0, 1}));
}

TEST(WorkerThreadsTest, OfTwoFailuresOneReachesTheCaller) {
  WorkerThreads workers(3);
  Meeting meeting(3);
  try {
    workers.SideBySide(3, [&meeting](std::size_t i) {
      meeting.Arrive();
      if (i != 0) throw std::runtime_error(i == 1 ? "one" : "two");
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()) == "one" || std::string(e.what()) == "two") << e.what();
  }
}

}  // namespace
}  // namespace dictionary_tool
