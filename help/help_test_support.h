// Shared by the help tests: a scratch directory as the current directory, the
// end of the program turned into an exception, and QV.HLP read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "help/help_file_writer.h"
#include "help/help_source_reader.h"
#include "pc/console.h"
#include "pc/process.h"
#include "pc/testing/fake_host.h"
#include "pc/video_memory.h"

namespace help::testing {

struct ProgramEnded {
  int code;
};

[[noreturn]] inline void ThrowOnExit(int code) { throw ProgramEnded{code}; }

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// All rows of the screen, each with its trailing blanks removed, joined by "\n".
inline std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= pc::Video().Rows(); ++row) {
    std::string line;
    for (int column = 1; column <= pc::kColumns; ++column) {
      line += static_cast<char>(pc::Video().Character(column, row));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

struct IndexEntry {
  std::uint32_t offset;
  std::uint16_t length;
};

inline IndexEntry EntryOf(const std::string& file, int code) {
  auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file.at(at))); };
  const std::size_t at = 6 * static_cast<std::size_t>(code);
  return {byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24,
          static_cast<std::uint16_t>(byte(at + 4) | byte(at + 5) << 8)};
}

// The bytes the index entry of the code describes.
inline std::string SectionOf(const std::string& file, int code) {
  const IndexEntry entry = EntryOf(file, code);
  if (entry.offset + entry.length > file.size()) return "<outside the file>";
  return file.substr(entry.offset, entry.length);
}

inline bool IndexIsAllZero(const std::string& file) {
  return file.size() >= kIndexSize &&
         file.substr(0, kIndexSize) == std::string(kIndexSize, '\0');
}

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = "help_test_" + std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : leaf) {
      if (c == '/') c = '_';
    }
    // A suffix of its own, so that two builds running the suite at once do
    // not clear each other's folders.
    leaf += "_" + std::to_string(std::random_device{}());
    dir_ = std::filesystem::temp_directory_path() / leaf;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ResetHelpFileWriter();
    ResetHelpSourceReader();
    pc::testing::ResetMachine();
    pc::SetExitHandler(ThrowOnExit);
  }
  void TearDown() override {
    ResetHelpFileWriter();
    ResetHelpSourceReader();
    std::filesystem::current_path(old_dir_);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(dir_);
  }

  // Runs the call and gives the exit code it ended with, -1 when it returned.
  template <typename F>
  int ExitCodeOf(F&& call) {
    try {
      call();
    } catch (const ProgramEnded& ended) {
      return ended.code;
    }
    return -1;
  }

  std::string HelpFile() const { return ReadWholeFile(dir_ / kHelpFileName); }

  // After a failed build: QV.HLP as it was (none when old is empty) and no
  // temporary of the build left beside it.
  ::testing::AssertionResult OldHelpFileKept(const std::string& old = "") const {
    const bool there = std::filesystem::exists(dir_ / kHelpFileName);
    if (there != !old.empty()) return ::testing::AssertionFailure() << "QV.HLP there: " << there;
    if (there && HelpFile() != old) return ::testing::AssertionFailure() << "QV.HLP changed";
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("QV.$$", 0) == 0)
        return ::testing::AssertionFailure() << "left behind: " << entry.path().filename().string();
    return ::testing::AssertionSuccess();
  }

  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
};

}  // namespace help::testing
