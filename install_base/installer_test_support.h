// Shared set-up of the installer's tests: a fresh machine with a fake host,
// the installer's state at its start, an exit that throws, and a scratch
// folder as the current directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "install_base/editor_executable.h"
#include "install_base/run_end.h"
#include "pc/process.h"
#include "pc/testing/fake_host.h"
#include "screen/display_state.h"
#include "screen/installer_screen.h"

namespace installer::testing {

struct ProgramEnded {
  int code;
};

inline void ThrowOnExit(int code) { throw ProgramEnded{code}; }

// The code the action's run ended with; -1 when the action returned.
inline int EndCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramEnded& e) {
    return e.code;
  }
  return -1;
}

inline pc::testing::FakeHost& ResetInstaller(std::vector<std::string> arguments = {}) {
  ResetEditorExecutable();
  ResetRunEnd();
  pc::testing::FakeHost& host = pc::testing::ResetMachine();
  pc::SetExitHandler(&ThrowOnExit);
  arguments.insert(arguments.begin(), "/opt/qv/qvinst");
  pc::SetArguments(arguments);
  screen::ResetDisplayState();
  screen::ResetInstallerScreen();
  return host;
}

// A fresh folder that is the current directory while the object lives.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("qvinst-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes every write permission bit away, as the read-only attribute did.
inline void MakeReadOnly(const std::filesystem::path& name) {
  std::filesystem::permissions(name,
                               std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
}

}  // namespace installer::testing
