// A user's personal word list beside a main dictionary, the one every front
// end reads and adds to (the ispell pipe, qvdict add and delete). The file's
// lines are those of personal_list_format.h; it is read at the start, and
// saving reads it again and writes the union, so that two programs that
// share the list lose neither's words. How the file is replaced whole:
// personal_list_file.h. No call here ends the program: every failure comes
// back as a ListError.
#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "spelling/personal_list_file.h"
#include "spelling/personal_list_format.h"

namespace dictionary_tool {

class PersonalList {
 public:
  // The list under `path` read (none there: an empty list), a rewrite a
  // crash cut short put right first. A list that holds a NUL byte before
  // its last bytes is no text (EINVAL); NUL bytes at its very end, which a
  // write cut short leaves, are passed over (DroppedNulBytes()) and gone at
  // the next save.
  ListError Load(std::string path);
  const std::string& Path() const { return path_; }
  bool Exists() const { return exists_; }  // a file stood there at the last read
  std::size_t DroppedNulBytes() const { return dropped_nuls_; }
  bool Restored() const { return restored_; }

  // The folded code page 865 form of a word (as a dictionary holds it):
  // held as correct, or marked wrong ("word/!"), which counts over the
  // dictionary and over a line that holds it as correct.
  bool Holds(std::string_view folded) const;
  bool MarksWrong(std::string_view folded) const { return wrong_.count(std::string(folded)) != 0; }

  // The words the list holds as correct (those marked wrong left out),
  // as written (in the file's encoding, "\/" made "/"), in its order.
  std::vector<std::string> Words() const;
  // The words the list marks wrong, folded (code page 865), in byte order.
  std::vector<std::string> WrongWords() const;

  // A word in UTF-8 taken as correct, or marked wrong, from now on and in
  // the file at the next Save: a line that says otherwise becomes a comment
  // and the word is appended. False for a word no line can hold (see
  // ListLineOf) or that has no code page 865 form: nothing changes.
  bool Add(std::string_view utf8_word);
  bool MarkWrong(std::string_view utf8_word);
  bool HasUnsaved() const { return !changes_.empty(); }

  // The folder made when missing and locked, the file read again and
  // replaced by what it holds now with the changes since. EBUSY: another
  // run kept the folder locked through the wait. On an error the changes
  // stay for the next try.
  ListError Save();

  // For tests: see ListStepHook.
  void WatchSaveSteps(ListStepHook hook) { hook_ = std::move(hook); }

 private:
  bool Change(std::string_view utf8_word, bool wrong);
  // The state of the file's lines taken in (the words of the last read).
  void TakeIn(const ListLines& lines);

  std::string path_;
  std::unordered_set<std::string> correct_, wrong_;  // folded
  std::vector<std::string> words_;                   // as written, correct ones
  std::vector<ListChange> changes_;                  // in the order made
  std::size_t dropped_nuls_ = 0;
  bool exists_ = false;
  bool restored_ = false;
  ListStepHook hook_;
};

// The folded form of a list's word (judged as a pipe line is), empty when it
// has none.
std::string FoldedListWord(std::string_view word);

// The default personal list of a dictionary: NAME.words (NAME the
// dictionary's file name in small letters, its extension off) in
// `config_home`/qvdict, config_home being $XDG_CONFIG_HOME, else
// $HOME/.config. Empty when neither is set.
std::string DefaultPersonalList(std::string_view dictionary, std::string_view xdg_config_home, std::string_view home);

// Whether qvdict add and delete read a file given to them as a personal list
// (by the format above) rather than as a plain word list: its name ends in
// ".words" (the pipe's lists) or ".add" (Vim's), in any case.
bool IsPersonalListName(std::string_view name);

}  // namespace dictionary_tool
