// A main dictionary read whole for a command, refused unless it is one, and
// never answering from a damaged part: damage met anywhere ends the program
// with its offset.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/main_dict_decoder.h"
#include "pc/files.h"

namespace dictionary_tool {

// "NAME: not a main dictionary" or "NAME: damaged at offset N: what", exit 2.
[[noreturn]] void FailDamaged(const std::string& name, const dictionary::DictDamage& damage);

class LoadedDictionary {
 public:
  // A file that cannot be read, is not a main dictionary or whose directory
  // does not fit its size ends the program.
  explicit LoadedDictionary(const std::string& name);
  // The same through a file already open (the name for the messages).
  LoadedDictionary(pc::File& file, const std::string& name);
  // Every word in file order; damage ends the program (the visitor has seen
  // the words before it).
  void Walk(const dictionary::MainDictVisitor& visit) const;
  // Whether the dictionary holds the word as stored; damage in the part of
  // its chain that the search reads ends the program.
  bool Holds(std::string_view folded) const;
  const std::string& Bytes() const { return bytes_; }
  const dictionary::MainDictDirectory& Directory() const { return directory_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string bytes_;
  dictionary::MainDictDirectory directory_;
  // How far each chain was checked by the searches so far.
  mutable std::vector<std::uint64_t> checked_to_;
};

}  // namespace dictionary_tool
