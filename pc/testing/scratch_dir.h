// A fresh temporary folder for a test, removed again at the end (kept when
// the environment variable QV_KEEP_SCRATCH is set, to look at afterwards).
// Names are relative to the folder.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pc::testing {

class ScratchDir {
 public:
  ScratchDir();  // under $TMPDIR, or /tmp; aborts the test binary if impossible
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir();

  const std::string& path() const { return path_; }
  std::string PathOf(std::string_view name) const;  // path() + "/" + name

  void Write(std::string_view name, std::string_view bytes) const;  // creates or replaces
  std::string Read(std::string_view name) const;  // empty when missing
  bool Exists(std::string_view name) const;        // exact name, no case folding
  void Chmod(std::string_view name, unsigned mode) const;
  void Symlink(std::string_view target, std::string_view name) const;
  void MakeDir(std::string_view name) const;
  unsigned Mode(std::string_view name) const;       // permission bits, 0 when missing
  std::vector<std::string> ListFiles() const;       // the names in the folder, sorted

 private:
  std::string path_;
};

}  // namespace pc::testing
