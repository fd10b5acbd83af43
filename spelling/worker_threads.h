// The worker threads a front end shares its works among: kept from one
// side-by-side step to the next, stopped and joined by their owner. A work
// that throws keeps the works not yet begun from beginning; its exception
// reaches the caller once every work has ended.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dictionary_tool {

// The most threads a work is shared among. Tables of one entry a thread
// are sized by it.
inline constexpr unsigned kMostWorkerThreads = 8;

class WorkerThreads {
 public:
  // `threads`: the most a work is shared among (0: as many as there are
  // cores, or as QVDICT_THREADS says; at most kMostWorkerThreads). With 1
  // no thread is ever started: every work runs on its caller.
  explicit WorkerThreads(unsigned threads = 0);
  // Waits for the threads to end; no caller may be inside SideBySide.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  unsigned Most() const { return most_; }
  // The threads to share a work of `items` among: one below `threshold` (or
  // on the plain path), else Most().
  unsigned For(std::size_t items, std::size_t threshold) const;

  // work(0) ... work(n - 1) side by side, work(0) on this thread; back when
  // all have ended. Each work has a thread of its own, so works may wait on
  // one another (one that waits must also give up when another fails: only
  // works not yet begun are held back). A thread the system will not give
  // runs its work here instead, after work(0); so does every work of a pool
  // of one thread, in order. The first exception a work throws is thrown
  // here. Callers on several threads at once, and works that themselves
  // call SideBySide, are served alike.
  void SideBySide(std::size_t n, const std::function<void(std::size_t)>& work);

 private:
  // One call of SideBySide: on its caller's stack until all its works end.
  struct Batch {
    const std::function<void(std::size_t)>* work;
    std::size_t left = 0;  // works given to the threads not yet ended
    std::exception_ptr failure;
  };
  struct Job {
    Batch* batch;
    std::size_t index;
  };
  static void Run(Batch& batch, std::size_t index, std::mutex& mutex);
  void Serve();

  unsigned most_;
  std::mutex mutex_;
  std::condition_variable jobs_waiting_;
  std::condition_variable job_done_;
  std::vector<Job> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;  // threads without a job; never fewer than the jobs waiting
  bool closing_ = false;
};

}  // namespace dictionary_tool
