/*
 * Keeps a user's word list in memory as two sets of folded words, correct and wrong, with a queue
 * of changes not yet written. Load fills the sets from the file; Add and MarkWrong alter the sets
 * at once and queue the change. Save reads the file again under a lock, applies the queue to what
 * it finds and takes the result in. The queue is emptied only once that has succeeded, so a failed
 * Save can be tried again.
 */
#include "spelling/personal_list.h"

#include <algorithm>
#include <cctype>

#include <cerrno>

#include "pc/files.h"
#include "pc/folder_lock.h"
#include "spelling/folded_word.h"
#include "spelling/line_encoding.h"

namespace dictionary_tool {
namespace {

// "list" gives ".", "/list" gives "/" and "a/list" gives "a"; the root must keep its slash or the
// folder would be empty.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Call only when nul_at is set, as it is read without a check.
ListError NoList(const std::string& path, const ListLines& lines) {
  return {EINVAL, path, "not a word list (it holds a NUL byte at offset " + std::to_string(*lines.nul_at) + ")"};
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view end) {
  // Strictly longer, so a file called just ".words" does not count.
  return name.size() > end.size() && pc::EqualIgnoringCase(name.substr(name.size() - end.size()), end);
}

}  // namespace

std::string FoldedListWord(std::string_view word) {
  // Each word is judged by itself, so a list may mix UTF-8 and ISO-8859-1 lines.
  const std::optional<std::string> cp865 = CodePage865Of(word, JudgeLineEncoding(word, std::nullopt));
  return cp865 ? FoldedWord(*cp865) : std::string();
}

bool IsPersonalListName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  return EndsWithIgnoringCase(last, ".words") || EndsWithIgnoringCase(last, ".add");
}

void PersonalList::TakeIn(const ListLines& lines) {
  correct_.clear();
  wrong_.clear();
  words_.clear();
  // A word may stand on both a correct and a wrong line and so land in both sets; Holds and Words
  // let the wrong one win.
  for (const ListLine& line : lines.lines) {
    if (line.word.word.empty()) continue;
    std::string folded = FoldedListWord(line.word.word);
    if (folded.empty()) continue;
    if (line.word.wrong) {
      wrong_.insert(std::move(folded));
    } else {
      correct_.insert(std::move(folded));
      words_.push_back(line.word.word);
    }
  }
  // Changes not saved yet count over what the file says.
  for (const ListChange& c : changes_) {
    (c.wrong ? correct_ : wrong_).erase(c.folded);
    (c.wrong ? wrong_ : correct_).insert(c.folded);
  }
}

ListError PersonalList::Load(std::string path) {
  path_ = std::move(path);
  // Changes belong to the list they were made in: those not saved before another Load are dropped.
  changes_.clear();
  ListFile file(path_, hook_);
  std::string bytes;
  bool exists = false;
  if (ListError e = file.Read(bytes, exists); e) return e;
  exists_ = exists;
  restored_ = file.Restored();
  const ListLines lines = SplitListLines(bytes);
  if (lines.nul_at) return NoList(path_, lines);
  dropped_nuls_ = lines.dropped_nuls;
  TakeIn(lines);
  return {};
}

bool PersonalList::Holds(std::string_view folded) const {
  const std::string key(folded);
  return correct_.count(key) != 0 && wrong_.count(key) == 0;
}

std::vector<std::string> PersonalList::Words() const {
  std::vector<std::string> words;
  for (const std::string& w : words_)
    if (wrong_.count(FoldedListWord(w)) == 0) words.push_back(w);
  return words;
}

std::vector<std::string> PersonalList::WrongWords() const {
  std::vector<std::string> words(wrong_.begin(), wrong_.end());
  // The set has no order of its own; sorting makes the result the same from run to run.
  std::sort(words.begin(), words.end());
  return words;
}

bool PersonalList::Change(std::string_view utf8_word, bool wrong) {
  // Both checks come before any change, so a refused word leaves the sets and the queue as they
  // were.
  if (ListLineOf(utf8_word, wrong).empty()) return false;
  std::string folded = FoldedListWord(utf8_word);
  if (folded.empty()) return false;
  (wrong ? correct_ : wrong_).erase(folded);
  (wrong ? wrong_ : correct_).insert(folded);
  // Moved from last, after both sets have used it.
  changes_.push_back({std::string(utf8_word), wrong, std::move(folded)});
  return true;
}

bool PersonalList::Add(std::string_view utf8_word) { return Change(utf8_word, false); }
bool PersonalList::MarkWrong(std::string_view utf8_word) { return Change(utf8_word, true); }

ListError PersonalList::Save() {
  if (changes_.empty()) return {};
  if (path_.empty()) return {ENOENT, "", "no personal list to save the words in"};
  const std::string folder = FolderOf(path_);
  // The folder must exist before it can be locked.
  if (const int code = pc::CreateFolders(folder); code != 0) return {code, path_, "the words are not saved"};
  // One writer at a time in the folder, from the reading again to the
  // replacement; the wait is not told (an editor reads standard error too).
  pc::FolderLocks lock;
  if (lock.Take({pc::FolderOfFile(path_)}, [](const std::string&) {}) == pc::LockOutcome::kHeld)
    return {EBUSY, lock.HeldFolder(), "another run keeps it locked; the words are not saved"};
  ListFile file(path_, hook_);
  std::string bytes;
  bool exists = false;
  // Read after the lock is taken: lines another program wrote since Load are then in `bytes` and
  // are kept in the new text.
  if (ListError e = file.Read(bytes, exists); e) return e;
  const ListLines now = SplitListLines(bytes);
  if (now.nul_at) return NoList(path_, now);
  const std::string text = RewrittenList(now, changes_, FoldedListWord);
  // A list that already says all this is not written again.
  if (text != bytes) {
    if (ListError e = file.Replace(now.kept, text); e) return e;
  }
  changes_.clear();
  dropped_nuls_ = 0;
  exists_ = true;
  // Takes in the text as written, so Words() now has the added words and those that came from
  // other programs.
  TakeIn(SplitListLines(text));
  return {};
}

std::string DefaultPersonalList(std::string_view dictionary, std::string_view xdg_config_home, std::string_view home) {
  std::string folder;
  // Only an absolute path counts; a relative one would make the list depend on the working folder.
  if (!xdg_config_home.empty() && xdg_config_home.front() == '/') {
    folder = std::string(xdg_config_home);
  } else if (!home.empty()) {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  std::string_view name = dictionary.substr(dictionary.find_last_of('/') + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  std::string lower;
  for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folder + "/qvdict/" + lower + ".words";
}

}  // namespace dictionary_tool
