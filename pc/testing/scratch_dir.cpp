// Temporary folders for tests.
#include "pc/testing/scratch_dir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pc::testing {
namespace {

// Ends the whole test binary, not just the running test. abort runs no destructors, so a scratch
// folder already made stays on disk.
[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::abort();
}

}  // namespace

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, or the folder would be made in the root.
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qv-test-XXXXXX";
  // mkdtemp writes the chosen name over the six X, so it needs a writable, NUL-ended copy, from
  // which path_ is then taken.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) Fail("mkdtemp " + pattern);
  path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
  if (std::getenv("QV_KEEP_SCRATCH") != nullptr) {
    std::fprintf(stderr, "scratch folder kept: %s\n", path_.c_str());
    return;
  }
  // Folders a test made unwritable are opened up first, so everything goes.
  std::error_code error;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  // A folder is visited before increment steps into it, so the rights added in the body come in
  // time to list its contents.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Both is_directory and permissions follow links: without the symlink test, a link to a folder
    // elsewhere would get that folder's mode changed.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
  }
  std::filesystem::remove_all(path_, error);
}

std::string ScratchDir::PathOf(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void ScratchDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a failed write may show only here; out has to be tested
  // afterwards.
  out.close();
  if (!out) Fail("write " + PathOf(name));
}

std::string ScratchDir::Read(std::string_view name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDir::Exists(std::string_view name) const {
  struct stat info {};
  // lstat looks at the link itself, so a dangling link exists here, while Mode follows it and
  // gives 0.
  return ::lstat(PathOf(name).c_str(), &info) == 0;
}

void ScratchDir::Chmod(std::string_view name, unsigned mode) const {
  if (::chmod(PathOf(name).c_str(), static_cast<mode_t>(mode)) != 0) Fail("chmod " + PathOf(name));
}

void ScratchDir::Symlink(std::string_view target, std::string_view name) const {
  // The target is stored as given, without path_ in front; a relative one resolves from the folder
  // that holds the link.
  if (::symlink(std::string(target).c_str(), PathOf(name).c_str()) != 0) Fail("symlink " + PathOf(name));
}

void ScratchDir::MakeDir(std::string_view name) const {
  if (::mkdir(PathOf(name).c_str(), 0777) != 0) Fail("mkdir " + PathOf(name));
}

unsigned ScratchDir::Mode(std::string_view name) const {
  struct stat info {};
  if (::stat(PathOf(name).c_str(), &info) != 0) return 0;
  // Drops the file type but keeps setuid, setgid and sticky beside the nine access bits.
  return static_cast<unsigned>(info.st_mode & 07777);
}

std::vector<std::string> ScratchDir::ListFiles() const {
  std::vector<std::string> names;
  DIR* listing = opendir(path_.c_str());
  if (listing == nullptr) return names;
  while (dirent* entry = readdir(listing)) {
    std::string name(entry->d_name);
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  // readdir promises no order, so tests can compare the list only once it is sorted.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pc::testing
