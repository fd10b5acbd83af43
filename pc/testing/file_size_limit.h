// A limit on the size of the files this process writes, for as long as the
// object lives: a write stops part-way at the limit, as on a disk that fills
// up (the error is EFBIG rather than ENOSPC).
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace pc::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_ {};
  void (*old_handler_)(int) = nullptr;
};

}  // namespace pc::testing
