#include "spelling/worker_threads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "spelling/plain_paths.h"

namespace dictionary_tool {

unsigned WorkerThreads(std::size_t items, std::size_t threshold) {
  if (PlainPaths() || items < threshold) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, 8u);
}

namespace {

// Threads once started are kept for the next side-by-side work: a run takes
// several such steps, and starting and ending eight threads for each cost as
// much as a small list's whole step. Never destroyed, so that the threads
// waiting in it at the program's end wait on something that still exists.
struct Crew {
  struct Job {
    const std::function<void(std::size_t)>* work;
    std::size_t index;
    std::size_t* left;  // the caller's count of its jobs not yet done
  };
  std::mutex mutex;
  std::condition_variable jobs_waiting;
  std::condition_variable job_done;
  std::vector<Job> jobs;
  std::size_t idle = 0;  // threads without a job; never fewer than the jobs waiting
};

Crew& TheCrew() {
  static Crew* const crew = new Crew;
  return *crew;
}

void Serve(Crew& crew) {
  std::unique_lock lock(crew.mutex);
  for (;;) {
    crew.jobs_waiting.wait(lock, [&crew] { return !crew.jobs.empty(); });
    const Crew::Job job = crew.jobs.back();
    crew.jobs.pop_back();
    --crew.idle;
    lock.unlock();
    (*job.work)(job.index);
    lock.lock();
    ++crew.idle;
    if (--*job.left == 0) crew.job_done.notify_all();
  }
}

}  // namespace

void SideBySide(std::size_t n, const std::function<void(std::size_t)>& work) {
  if (n == 0) return;
  Crew& crew = TheCrew();
  std::size_t left = 0;
  std::size_t given = 1;  // work(1) ... work(given - 1) go to the crew
  {
    const std::lock_guard lock(crew.mutex);
    // Every job waits for a thread of its own, so that the works run side by
    // side (a list's reading is work(0), which the others wait on).
    while (crew.idle < crew.jobs.size() + (n - 1)) {
      try {
        std::thread(Serve, std::ref(crew)).detach();
      } catch (const std::system_error&) {
        break;
      }
      ++crew.idle;
    }
    for (; given < n && crew.idle > crew.jobs.size(); ++given, ++left) crew.jobs.push_back({&work, given, &left});
  }
  if (given > 1) crew.jobs_waiting.notify_all();
  work(0);
  for (std::size_t i = given; i < n; ++i) work(i);
  std::unique_lock lock(crew.mutex);
  crew.job_done.wait(lock, [&left] { return left == 0; });
}

}  // namespace dictionary_tool
