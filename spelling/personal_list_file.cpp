/*
 * Replaces a word list by one of two routes and, on reading, mends a list the second route left
 * part-written. Replace follows the name to its file, then sends a missing file or one with a
 * single link to RenameIntoPlace and one with several links to RewriteInPlace. The latter keeps a
 * copy beside the list whose first line gives the size and hash of both versions; Read first runs
 * RestoreIfCut, which checks the list against it. Replace mends nothing itself, so a Read has to
 * come before it: a new copy goes over an older one of ours.
 */
#include "spelling/personal_list_file.h"

#include <cerrno>
#include <charconv>
#include <cstdint>

#include "pc/file_faults.h"
#include "pc/file_lock.h"
#include "pc/files.h"
#include "pc/error_reason.h"

namespace dictionary_tool {
namespace {

// A list is a few thousand words; anything this large is no word list.
constexpr std::uint64_t kListLimit = std::uint64_t{64} << 20;

// ReadCopy knows a copy by exactly these bytes. Changed wording would make copies that are already
// on disk look like somebody else's files, and their lists would not be put back.
constexpr std::string_view kCopyOpening = "# qvdict: the list as it was before a rewrite in place (old ";

// 64-bit FNV-1a; the product wraps modulo 2^64. The cast keeps bytes from 0x80 up from being
// sign-extended where char is signed, which would give another hash for the same list.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return h;
}

// Sixteen digits whatever the value: to_chars writes no leading zeros and no closing NUL, so 0x2a
// gives two characters and fourteen zeros go before them.
std::string Hex(std::uint64_t v) {
  char text[17] = {};
  const auto result = std::to_chars(text, text + 16, v, 16);
  return std::string(16 - static_cast<std::size_t>(result.ptr - text), '0') + std::string(text, result.ptr);
}

// What a copy says: the old list it holds and the new one the rewrite gives.
struct CopyFacts {
  // A view into the bytes given to ReadCopy, so it holds only as long as that string lives
  // unchanged.
  std::string_view old_bytes;
  std::uint64_t new_size = 0, new_hash = 0;
};

// The first line must hold no newline before its end, since ReadCopy takes whatever follows the
// first newline as the old list, byte for byte.
std::string CopyOf(std::string_view old_bytes, std::string_view new_bytes) {
  return std::string(kCopyOpening) + std::to_string(old_bytes.size()) + " bytes " + Hex(Fnv1a(old_bytes)) + ", new " +
         std::to_string(new_bytes.size()) + " bytes " + Hex(Fnv1a(new_bytes)) +
         "); the next start of qvdict puts it back\n" + std::string(old_bytes);
}

// Takes a number and the text after it off the front; false when they are not there.
bool TakeNumber(std::string_view& text, std::uint64_t& value, int base, std::string_view after) {
  // With base 10 and " bytes ", the text "12 bytes ab" gives 12 and leaves "ab". A number too
  // large for 64 bits counts as not there. On false the text may already be shortened, so a caller
  // has to give up on the line.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (result.ec != std::errc() || result.ptr == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
  if (text.substr(0, after.size()) != after) return false;
  text.remove_prefix(after.size());
  return true;
}

// False for bytes that are no copy of ours, or one that does not hold what
// its first line says.
bool ReadCopy(std::string_view bytes, CopyFacts& facts) {
  if (bytes.substr(0, kCopyOpening.size()) != kCopyOpening) return false;
  const std::size_t lf = bytes.find('\n');
  if (lf == std::string_view::npos) return false;
  std::string_view line = bytes.substr(kCopyOpening.size(), lf - kCopyOpening.size());
  std::uint64_t old_size = 0, old_hash = 0;
  if (!TakeNumber(line, old_size, 10, " bytes ") || !TakeNumber(line, old_hash, 16, ", new ") ||
      !TakeNumber(line, facts.new_size, 10, " bytes ") || !TakeNumber(line, facts.new_hash, 16, ")"))
    return false;
  facts.old_bytes = bytes.substr(lf + 1);
  // Size and hash must both fit what follows the first line; a copy cut short or altered is thus
  // treated like a foreign file and never written over a list.
  return facts.old_bytes.size() == old_size && Fnv1a(facts.old_bytes) == old_hash;
}

// The rest of an open file, up to the limit.
int ReadRest(pc::File& file, std::string& bytes) {
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const std::size_t got = file.Read(buffer, sizeof buffer);
    // Looked at before the count, so that a failed read is not taken for the end of the file.
    if (file.Error() != 0) return file.Error();
    if (got == 0) return 0;
    // Tested before the append: exactly kListLimit bytes still pass, and one more gives EFBIG.
    if (bytes.size() + got > kListLimit) return EFBIG;
    bytes.append(buffer, got);
  }
}

// What stands under a name read whole: ENOENT when nothing is there.
int ReadNamed(const std::string& name, std::string& bytes) {
  pc::File file;
  if (const int code = file.Open(name, pc::OpenMode::kRead); code != 0) return code;
  if (const int code = ReadRest(file, bytes); code != 0) return code;
  return file.Close();
}

// The bytes written at the start of the open file, which then ends after them.
int WriteOver(pc::File& file, std::string_view bytes) {
  if (const int code = file.Seek(0); code != 0) return code;
  // A short write that left no error number still has to count as a failure, hence EIO.
  if (file.Write(bytes.data(), bytes.size()) != bytes.size()) return file.Error() != 0 ? file.Error() : EIO;
  // Cuts off the tail of a longer earlier list: 20 bytes written over 40 would otherwise leave the
  // last 20 of the old ones behind.
  if (const int code = file.Truncate(bytes.size()); code != 0) return code;
  // Callers remove the copy once this returns 0, so the bytes have to be synced by then.
  return file.Sync();
}

// True when the file needs no mending: either the new list arrived whole, or the old one is still
// there unchanged. The new list is known only by size and hash, as the copy does not hold its
// bytes.
bool Holds(std::string_view bytes, const CopyFacts& copy) {
  return (bytes.size() == copy.new_size && Fnv1a(bytes) == copy.new_hash) || bytes == copy.old_bytes;
}

}  // namespace

std::string ListError::Message() const {
  // Here the text stands in for the system's reason: Replace's EINVAL reads "FILE: not a plain
  // file; the words are not saved".
  if (code == EINVAL && !what.empty()) return file + ": " + what;
  const std::string reason = code == 0 ? "unknown error" : pc::ErrorReason(code);
  return file + ": " + reason + (what.empty() ? "" : "; " + what);
}

// Both names add an ending to the list's own path, which keeps them in its folder; a rename cannot
// cross file systems.
std::string ListCopyName(std::string_view list) { return std::string(list) + ".qvdict-copy"; }
std::string ListTemporaryName(std::string_view list) { return std::string(list) + ".$$$"; }

ListError ListFile::Read(std::string& bytes, bool& exists) {
  // On an error here bytes and exists are left as the caller had them, so the error has to be
  // looked at first.
  if (ListError e = RestoreIfCut(); e) return e;
  return ReadAsItIs(bytes, exists);
}

ListError ListFile::ReadAsItIs(std::string& bytes, bool& exists) {
  bytes.clear();
  exists = false;
  pc::File file;
  if (const int code = file.Open(name_, pc::OpenMode::kRead); code != 0) {
    // ENOTDIR means that a part of the path is no folder, so there can be no list under it either.
    if (code == ENOENT || code == ENOTDIR) return {};
    return {code, name_, ""};
  }
  exists = true;
  pc::FileFacts facts;
  if (const int code = pc::FactsOf(file.Name(), facts); code != 0) return {code, name_, ""};
  if (!facts.exists) return {EIO, name_, "it cannot be looked at"};
  // A rewrite in place takes turns with this read.
  if (facts.links > 1 && pc::LockFile(file, pc::LockKind::kShared, nullptr) == pc::LockOutcome::kHeld)
    return {EBUSY, name_, "another run is rewriting it"};
  // A list with one link is read without a lock: Replace gives it new bytes by a rename, and the
  // file open here keeps the old ones.
  if (const int code = ReadRest(file, bytes); code != 0) return {code, name_, ""};
  if (const int code = file.Close(); code != 0) return {code, name_, ""};
  return {};
}

ListError ListFile::RestoreIfCut() {
  std::string target;
  // The copy is looked for beside the file the link leads to, because that is where RewriteInPlace
  // puts it.
  if (const int code = pc::LinkedFile(name_, target); code != 0) return {code, name_, ""};
  const std::string copy_name = ListCopyName(target);
  std::string copy;
  if (const int code = ReadNamed(copy_name, copy); code != 0) {
    if (code == ENOENT || code == ENOTDIR) return {};
    return {code, copy_name, ""};
  }
  CopyFacts facts;
  if (!ReadCopy(copy, facts)) return {};  // no copy of ours
  pc::File file;
  if (const int code = file.Open(target, pc::OpenMode::kReadWrite); code == ENOENT) {
    // The list itself is gone since: the old one comes back whole.
    if (ListError e = RenameIntoPlace(target, facts.old_bytes, false); e) return e;
    restored_ = true;
  } else if (code != 0) {
    return {code, target, ""};
  } else {
    if (pc::LockFile(file, pc::LockKind::kExclusive, nullptr) == pc::LockOutcome::kHeld)
      return {EBUSY, target, "another run is rewriting it"};
    // Under the lock: the copy read again, as the run that made it may have
    // finished meanwhile.
    if (const int code = ReadNamed(copy_name, copy); code != 0) {
      if (code == ENOENT) return {};
      return {code, copy_name, ""};
    }
    // Parsed anew because the second read refilled the string that facts.old_bytes points into.
    if (!ReadCopy(copy, facts)) return {};
    std::string now;
    if (const int code = file.Seek(0); code != 0) return {code, target, ""};
    if (const int code = ReadRest(file, now); code != 0) return {code, target, ""};
    // Say a rewrite from 20 to 40 bytes was cut. With 30 bytes in the file neither version fits,
    // and the old 20 are written back; with all 40 there and the hash right, the new list stays
    // and just the copy goes.
    if (!Holds(now, facts)) {
      pc::faults::FileStep();
      int code = Step("restore");
      if (code == 0) code = WriteOver(file, facts.old_bytes);
      if (code != 0) return {code, target, "a rewrite was cut short; the old list is whole in " + copy_name};
      restored_ = true;
    }
    if (const int code = file.Close(); code != 0) return {code, target, ""};
  }
  // Reached only with a whole list under the target's name. If the removal fails, the next Read
  // finds the list whole and tries the removal again.
  int code = Step("remove copy");
  if (code == 0) code = pc::RemoveOwnFile(copy_name);
  if (code == 0) code = Step("sync folder");
  if (code == 0) code = pc::SyncFolderOf(copy_name);
  if (code != 0) return {code, copy_name, "the list is whole; the copy is removed at the next start"};
  return {};
}

// old_bytes must be what the file holds now: a rewrite in place stores them in the copy and writes
// them back on failure. The rename route does not use them.
ListError ListFile::Replace(std::string_view old_bytes, std::string_view new_bytes) {
  std::string target;
  if (const int code = pc::LinkedFile(name_, target); code != 0) return {code, name_, "the words are not saved"};
  // A link whose target could not be read: replacing it would leave the
  // list where it points as it was.
  pc::EntryKind kind = pc::EntryKind::kNothing;
  if (const int code = pc::KindOf(target, kind); code != 0) return {code, target, "the words are not saved"};
  if (kind == pc::EntryKind::kLink) return {EIO, name_, "its link cannot be followed; the words are not saved"};
  pc::File probe;
  // Opening tells a missing list, which is simply created, from one that cannot be read, which is
  // left alone.
  if (const int code = probe.Open(target, pc::OpenMode::kRead); code == ENOENT) {
    return RenameIntoPlace(target, new_bytes, false);
  } else if (code != 0) {
    return {code, target, "the words are not saved"};
  }
  pc::FileFacts facts;
  if (const int code = pc::FactsOf(probe.Name(), facts); code != 0) return {code, target, "the words are not saved"};
  if (!facts.exists) return {EIO, target, "it cannot be looked at; the words are not saved"};
  if (!facts.regular) return {EINVAL, target, "not a plain file; the words are not saved"};
  (void)probe.Close();
  // A rename would move just this one name to the new file; the other names would go on showing
  // the old list.
  if (facts.links > 1) return RewriteInPlace(target, old_bytes, new_bytes);
  return RenameIntoPlace(target, new_bytes, true);
}

ListError ListFile::RenameIntoPlace(const std::string& target, std::string_view bytes, bool keep_permissions) {
  const std::string temporary = ListTemporaryName(target);
  pc::File file;
  // From here each step runs only while code is 0, so the first failure skips the rest, the rename
  // included, and falls through to the clean-up.
  int code = Step("create temporary");
  if (code == 0) code = file.CreateNew(temporary);
  if (code == 0) code = Step("write temporary");
  if (code == 0 && file.Write(bytes.data(), bytes.size()) != bytes.size()) code = file.Error() != 0 ? file.Error() : EIO;
  if (code == 0) code = Step("sync temporary");
  // Synced before the rename, or a crash could leave the list's name on a file whose bytes never
  // reached the disk.
  if (code == 0) code = file.Sync();
  if (code == 0) code = Step("close temporary");
  if (code == 0) code = file.Close();
  if (code == 0) code = Step("permissions");
  // Set before the rename, so that the list does not appear under its name with other permissions,
  // even briefly.
  if (code == 0) code = keep_permissions ? pc::CopyPermissions(target, temporary) : pc::GiveNewFilePermissions(temporary);
  if (code == 0) code = Step("rename");
  if (code == 0) code = pc::RenameOver(temporary, target);
  if (code != 0) {
    (void)file.Close();
    (void)pc::RemoveOwnFile(temporary);
    return {code, temporary, "the list is kept as it was"};
  }
  // The rename is done and is not taken back; a failure from here on only means that it may not
  // outlast a crash.
  code = Step("sync folder");
  if (code == 0) code = pc::SyncFolderOf(target);
  if (code != 0) return {code, target, "the new list has its name, but its folder could not be synced"};
  return {};
}

ListError ListFile::RewriteInPlace(const std::string& target, std::string_view old_bytes, std::string_view new_bytes) {
  const std::string copy_name = ListCopyName(target);
  const std::string temporary = ListTemporaryName(target);
  pc::File file;
  // This handle carries the lock and stays open through every step below, so other runs that ask
  // for the lock are turned away until the rewrite ends.
  if (const int code = file.Open(target, pc::OpenMode::kReadWrite); code != 0)
    return {code, target, "the words are not saved"};
  if (pc::LockFile(file, pc::LockKind::kExclusive, nullptr) == pc::LockOutcome::kHeld)
    return {EBUSY, target, "another run is rewriting it"};
  // A file of somebody else's under the copy's name is not replaced.
  std::string there;
  if (const int code = ReadNamed(copy_name, there); code == 0) {
    CopyFacts facts;
    if (!ReadCopy(there, facts))
      return {EEXIST, copy_name, "a file under the name of the copy a rewrite of " + target + " makes; rename it"};
  } else if (code != ENOENT) {
    return {code, copy_name, "the words are not saved"};
  }
  // The copy, whole under its name before the file is touched.
  {
    const std::string copy = CopyOf(old_bytes, new_bytes);
    pc::File out;
    int code = Step("create copy");
    if (code == 0) code = out.CreateNew(temporary);
    if (code == 0) code = Step("write copy");
    if (code == 0 && out.Write(copy.data(), copy.size()) != copy.size()) code = out.Error() != 0 ? out.Error() : EIO;
    if (code == 0) code = Step("sync copy");
    if (code == 0) code = out.Sync();
    if (code == 0) code = Step("close copy");
    if (code == 0) code = out.Close();
    if (code == 0) code = Step("name copy");
    if (code == 0) code = pc::RenameOver(temporary, copy_name);
    if (code != 0) {
      (void)out.Close();
      (void)pc::RemoveOwnFile(temporary);
      return {code, temporary, "the list is kept as it was"};
    }
    code = Step("sync folder");
    // The copy's name must be on disk before the list is touched; otherwise a crash could leave a
    // part-written list with no copy to mend it from.
    if (code == 0) code = pc::SyncFolderOf(copy_name);
    if (code != 0) {
      (void)pc::RemoveOwnFile(copy_name);
      return {code, copy_name, "the list is kept as it was"};
    }
  }
  // Room first: a full disk stops here with the file as it was.
  int code = Step("reserve");
  if (code == 0) code = file.Reserve(new_bytes.size());
  if (code == EOPNOTSUPP || code == EINVAL) code = 0;  // no reservation there: the write finds out
  if (code != 0) {
    (void)pc::RemoveOwnFile(copy_name);
    return {code, target, "no room for the new list; the list is kept as it was"};
  }
  pc::faults::FileStep();
  code = Step("rewrite");
  if (code == 0) code = WriteOver(file, new_bytes);
  if (code != 0) {
    // The file may now hold a mix of both lists. The old one is written back under the same lock,
    // and the copy is removed only if that works.
    int back = Step("write back");
    if (back == 0) back = WriteOver(file, old_bytes);
    if (back != 0)
      return {code, target, "the list is part-written; the old list is whole in " + copy_name +
                                ", and the next start puts it back"};
    (void)pc::RemoveOwnFile(copy_name);  // left over, the next start finds the old list there and removes it
    return {code, target, "the list is kept as it was"};
  }
  // The copy stays when closing fails, so that the next Read can check the list against it.
  if (const int closed = file.Close(); closed != 0)
    return {closed, target, "the new list may not be whole; the old list is whole in " + copy_name};
  // A run that ends just before this leaves the new list and the copy; RestoreIfCut then finds the
  // new size and hash and keeps the new list.
  code = Step("remove copy");
  if (code == 0) code = pc::RemoveOwnFile(copy_name);
  if (code == 0) code = Step("sync folder");
  if (code == 0) code = pc::SyncFolderOf(copy_name);
  if (code != 0) return {code, copy_name, "the new list is in place; the copy is removed at the next start"};
  return {};
}

}  // namespace dictionary_tool
