// A personal list's file on disk, read whole and replaced whole, so that a
// kill or a failed system call at any step leaves the old list or the new
// one, never a part of either:
// - a plain file (or none yet): the new list is written beside it under
//   NAME.$$$, synced, and renamed onto the name; the folder synced;
// - behind a symbolic link: the same where the link points; the link stays;
// - with other hard links, which must all see the new list: a synced copy
//   of the old list is made first under NAME.qvdict-copy (written as
//   NAME.$$$ and renamed, so that it is whole whenever it is there), then
//   the new list is written into the file itself, then the copy removed.
//   A rewrite cut short leaves the copy; the next read of the list puts the
//   old list back from it, unless the file holds the new list whole already.
// The copy's first line says what follows (a comment to a reader of lists);
// a file under its name without that line is no copy of ours: a read passes
// it over and a rewrite in place refuses to replace it.
// A rewrite in place, and a read of a file with several links, hold a lock
// on the file itself (writers also lock the folder: see personal_list.h).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dictionary_tool {

// A failure: the error number, the file it concerns and, where the system's
// reason is not all, what it means for the list (EINVAL with `what`: the
// bytes are no list, and `what` says why).
struct ListError {
  int code = 0;
  std::string file;
  std::string what;  // empty: the system's reason says it
  explicit operator bool() const { return code != 0; }
  // "FILE: reason[; what]"
  std::string Message() const;
};

// For tests: called before each step of a rewrite or a restore that the
// system could fail (its name, e.g. "write copy"); a non-zero return fails
// the step with that error number. A test cuts a save by ending the process
// there.
using ListStepHook = std::function<int(std::string_view step)>;

std::string ListCopyName(std::string_view list);
std::string ListTemporaryName(std::string_view list);

class ListFile {
 public:
  explicit ListFile(std::string name, ListStepHook hook = nullptr) : name_(std::move(name)), hook_(std::move(hook)) {}

  // The file's bytes (none there: exists false, no bytes), a cut rewrite
  // put right first (Restored() says so). Only "no such file" means none.
  ListError Read(std::string& bytes, bool& exists);
  bool Restored() const { return restored_; }

  // The file's bytes replaced by new_bytes; old_bytes: what it holds now
  // (what the copy keeps while it is rewritten in place).
  ListError Replace(std::string_view old_bytes, std::string_view new_bytes);

 private:
  int Step(std::string_view step) const { return hook_ ? hook_(step) : 0; }
  ListError RestoreIfCut();
  ListError ReadAsItIs(std::string& bytes, bool& exists);
  ListError RenameIntoPlace(const std::string& target, std::string_view bytes, bool keep_permissions);
  ListError RewriteInPlace(const std::string& target, std::string_view old_bytes, std::string_view new_bytes);

  std::string name_;
  ListStepHook hook_;
  bool restored_ = false;
};

}  // namespace dictionary_tool
