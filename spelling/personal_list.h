// A user's personal word list beside a main dictionary: a plain UTF-8 file,
// one word a line, which the pipe reads at its start and to which it adds
// the words the editor asks it to keep. Saving reads the file again and
// writes the union, so two editors that share the list lose neither's words.
#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace dictionary_tool {

class PersonalList {
 public:
  // The list under `path` read (none there: an empty list). 0 or the error
  // number; a list that is no text (a NUL byte) gives EINVAL.
  int Load(std::string path);
  const std::string& Path() const { return path_; }

  // The folded code page 865 form of a word (as a dictionary holds it).
  bool Holds(std::string_view folded) const { return folded_.count(std::string(folded)) != 0; }
  // A word in UTF-8, known from now on and written at the next Save.
  void Add(std::string_view utf8_word);
  bool HasUnsaved() const { return !added_.empty(); }

  // The folder made when missing and locked, the file read again and
  // replaced by what it holds now and the words added since. 0 or the error
  // number (EBUSY: another run kept the folder locked through the wait); on
  // an error the added words stay for the next try.
  int Save();

 private:
  // The words of the file's bytes taken in; false for bytes that are no text.
  bool TakeIn(std::string_view bytes, std::vector<std::string>* lines);

  std::string path_;
  std::unordered_set<std::string> folded_;
  std::vector<std::string> added_;  // UTF-8, in the order given
};

// The folded form of a line of the list (judged as a pipe line is), empty
// when it has none.
std::string FoldedListWord(std::string_view line);

}  // namespace dictionary_tool
