#include "spelling/worker_threads.h"

#include <algorithm>
#include <system_error>

#include "pc/test_hooks.h"
#include "spelling/plain_paths.h"

namespace dictionary_tool {

WorkerThreads::WorkerThreads(unsigned threads) {
  if (threads == 0) {
    if (const auto fixed = pc::test_hooks::WorkerThreads()) {
      threads = static_cast<unsigned>(std::min<std::uint64_t>(*fixed, kMostWorkerThreads));
    } else {
      threads = std::thread::hardware_concurrency();
    }
  }
  most_ = std::clamp(threads, 1u, kMostWorkerThreads);
}

WorkerThreads::~WorkerThreads() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  jobs_waiting_.notify_all();
  for (std::thread& t : threads_) t.join();
}

unsigned WorkerThreads::For(std::size_t items, std::size_t threshold) const {
  if (PlainPaths() || items < threshold) return 1;
  return most_;
}

void WorkerThreads::Run(Batch& batch, std::size_t index, std::mutex& mutex) {
  {
    const std::lock_guard lock(mutex);
    if (batch.failure) return;
  }
  try {
    (*batch.work)(index);
  } catch (...) {
    const std::lock_guard lock(mutex);
    if (!batch.failure) batch.failure = std::current_exception();
  }
}

// Threads once started are kept for the next side-by-side work: a run takes
// several such steps, and starting and ending eight threads for each cost as
// much as a small list's whole step.
void WorkerThreads::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    jobs_waiting_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    const Job job = jobs_.back();
    jobs_.pop_back();
    --idle_;
    lock.unlock();
    Run(*job.batch, job.index, mutex_);
    lock.lock();
    ++idle_;
    if (--job.batch->left == 0) job_done_.notify_all();
  }
}

void WorkerThreads::SideBySide(std::size_t n, const std::function<void(std::size_t)>& work) {
  if (n == 0) return;
  Batch batch{&work, 0, nullptr};
  std::size_t given = 1;  // work(1) ... work(given - 1) go to the threads
  if (most_ > 1 && n > 1) {
    const std::lock_guard lock(mutex_);
    // Every job waits for a thread of its own, so that the works run side
    // by side (works may wait on one another, as a list's wait their turn
    // to write). Room
    // is made before anything is given: nothing that fails halfway may
    // leave a job pointing at this call.
    jobs_.reserve(jobs_.size() + (n - 1));
    while (idle_ < jobs_.size() + (n - 1)) {
      try {
        threads_.reserve(threads_.size() + 1);
        threads_.emplace_back(&WorkerThreads::Serve, this);
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
      ++idle_;
    }
    for (; given < n && idle_ > jobs_.size(); ++given, ++batch.left) jobs_.push_back({&batch, given});
  }
  if (given > 1) jobs_waiting_.notify_all();
  Run(batch, 0, mutex_);
  for (std::size_t i = given; i < n; ++i) Run(batch, i, mutex_);
  std::unique_lock lock(mutex_);
  job_done_.wait(lock, [&batch] { return batch.left == 0; });
  if (batch.failure) std::rethrow_exception(batch.failure);
}

}  // namespace dictionary_tool
