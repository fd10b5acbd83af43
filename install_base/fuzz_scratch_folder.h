// The installer's fuzzers work on files in the current folder: each input is
// run inside a scratch folder of its own, removed when the run ends, and a
// program end becomes the exception Ended so that one input's fatal error
// does not stop the run.
//
// libFuzzer reads its corpus and writes new inputs between two inputs, by the
// paths it was given, so the folder it started in is current again after each
// input. Only a crash's input is written while the scratch folder is current:
// LLVMFuzzerInitialize hands that path to KeepArtifactsInTheStartFolder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "pc/process.h"

namespace installer::fuzzing {

struct Ended {};

inline std::filesystem::path& ScratchFolder() {
  static std::filesystem::path folder;
  return folder;
}

inline void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

// Made on first use; the fuzzer's own folder is current again when it ends.
class InScratchFolder {
 public:
  explicit InScratchFolder(const std::string& prefix) : start_(std::filesystem::current_path()) {
    if (ScratchFolder().empty()) {
      std::random_device random;
      ScratchFolder() = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
      std::filesystem::create_directories(ScratchFolder());
      std::atexit(&RemoveScratchFolder);
      pc::SetExitHandler([](int /*code*/) { throw Ended{}; });
    }
    std::filesystem::current_path(ScratchFolder());
  }
  ~InScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(start_, ignored);
  }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  std::filesystem::path start_;
};

// Makes the crash file's path absolute, -artifact_prefix and
// -exact_artifact_path as given or libFuzzer's "./" when neither is, so that
// a crash found in the scratch folder lands where the user ran the fuzzer.
inline void KeepArtifactsInTheStartFolder(int* argc, char*** argv) {
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  const std::filesystem::path start = std::filesystem::current_path();
  constexpr std::string_view kPrefix = "-artifact_prefix=";
  constexpr std::string_view kExactPath = "-exact_artifact_path=";
  bool given = false;
  for (int n = 0; n < *argc; ++n) {
    std::string argument = (*argv)[n];
    for (std::string_view flag : {kPrefix, kExactPath}) {
      if (argument.compare(0, flag.size(), flag) != 0) continue;
      given = true;
      const std::string value = argument.substr(flag.size());
      // An empty prefix stands for the current folder; an empty exact path for none.
      if (value.empty() && flag == kExactPath) continue;
      if (std::filesystem::path(value).is_relative()) argument = std::string(flag) + (start / value).string();
    }
    arguments.push_back(argument);
  }
  if (!given) {
    // Before any other argument: -ignore_remaining_args=1 would hide it at the end.
    const auto at = arguments.begin() + (arguments.empty() ? 0 : 1);
    arguments.insert(at, std::string(kPrefix) + (start / "").string());
  }
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();
}

}  // namespace installer::fuzzing
