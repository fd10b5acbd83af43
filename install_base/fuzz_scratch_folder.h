// The installer's fuzzers work on files in the current folder: each runs in a
// scratch folder of its own, removed when it ends, and a program end becomes
// the exception Ended so that one input's fatal error does not stop the run.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "pc/process.h"

namespace installer::fuzzing {

struct Ended {};

inline std::filesystem::path& ScratchFolder() {
  static std::filesystem::path folder;
  return folder;
}

inline void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

inline void EnterScratchFolder(const std::string& prefix) {
  if (!ScratchFolder().empty()) return;
  std::random_device random;
  ScratchFolder() = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
  std::filesystem::create_directories(ScratchFolder());
  std::filesystem::current_path(ScratchFolder());
  std::atexit(&RemoveScratchFolder);
  pc::SetExitHandler([](int /*code*/) { throw Ended{}; });
}

}  // namespace installer::fuzzing
