#include "spelling/personal_list.h"

#include <cerrno>

#include "spelling/folded_word.h"
#include "spelling/line_encoding.h"
#include "spelling/whole_file.h"
#include "pc/file_replacement.h"
#include "pc/files.h"
#include "pc/folder_lock.h"

namespace dictionary_tool {
namespace {

// A list is a few thousand words; anything this large is no word list.
constexpr std::uint64_t kListLimit = std::uint64_t{64} << 20;

// What stands under the name: its bytes, or none when nothing is there.
int ReadList(const std::string& path, std::string& bytes) {
  bytes.clear();
  pc::EntryKind kind = pc::EntryKind::kNothing;
  if (const int code = pc::KindOf(path, kind); code != 0) return code;
  if (kind == pc::EntryKind::kNothing) return 0;
  return ReadWholeFile(path, bytes, kListLimit);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::string FoldedListWord(std::string_view line) {
  const std::optional<std::string> word = CodePage865Of(line, JudgeLineEncoding(line, std::nullopt));
  return word ? FoldedWord(*word) : std::string();
}

bool PersonalList::TakeIn(std::string_view bytes, std::vector<std::string>* lines) {
  if (bytes.find('\0') != std::string_view::npos) return false;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (lines != nullptr) lines->emplace_back(line);
    if (std::string folded = FoldedListWord(line); !folded.empty()) folded_.insert(std::move(folded));
  }
  return true;
}

int PersonalList::Load(std::string path) {
  path_ = std::move(path);
  std::string bytes;
  if (const int code = ReadList(path_, bytes); code != 0) return code;
  return TakeIn(bytes, nullptr) ? 0 : EINVAL;
}

void PersonalList::Add(std::string_view utf8_word) {
  std::string folded = FoldedListWord(utf8_word);
  if (folded.empty()) return;
  folded_.insert(std::move(folded));
  added_.emplace_back(utf8_word);
}

int PersonalList::Save() {
  if (added_.empty()) return 0;
  if (path_.empty()) return ENOENT;
  if (const int code = pc::CreateFolders(FolderOf(path_)); code != 0) return code;
  // One writer at a time in the folder, from the reading again to the
  // replacement; the wait is not told (an editor reads standard error too).
  pc::FolderLocks lock;
  if (lock.Take({pc::FolderOfFile(path_)}, [](const std::string&) {}) == pc::LockOutcome::kHeld) return EBUSY;
  std::string bytes;
  if (const int code = ReadList(path_, bytes); code != 0) return code;
  std::vector<std::string> lines;
  // What the file holds now, another run's words among them.
  std::unordered_set<std::string> saved_folded;
  {
    PersonalList now;
    if (!now.TakeIn(bytes, &lines)) return EINVAL;
    saved_folded = std::move(now.folded_);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  for (const std::string& word : added_) {
    if (saved_folded.insert(FoldedListWord(word)).second) text += word + "\n";
  }
  pc::FileReplacement replacement;
  int code = replacement.Plan(path_, "");
  if (code == 0) code = replacement.Begin();
  if (code == 0) {
    pc::File& file = replacement.NewFile();
    if (file.Write(text.data(), text.size()) != text.size()) code = file.Error() != 0 ? file.Error() : EIO;
    if (code == 0) code = replacement.Commit();
  }
  replacement.RemoveLeftovers(false);
  if (code != 0) return code;
  folded_.insert(saved_folded.begin(), saved_folded.end());
  added_.clear();
  return 0;
}

}  // namespace dictionary_tool
