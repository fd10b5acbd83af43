// A main dictionary read whole for a command, refused unless it is one, and
// never answering from a damaged part: damage met anywhere is handed back
// with its offset.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/engine_error.h"
#include "dictionary/main_dict_decoder.h"
#include "pc/files.h"
#include "spelling/file_locks.h"

namespace dictionary_tool {

class LoadedDictionary {
 public:
  // The file read whole (a file with more than one link under a shared
  // lock) and its directory checked against its size; else kRead, kInUse,
  // kNotADictionary or kDamaged, and nothing is loaded.
  std::optional<dictionary::EngineError> Load(const std::string& name, LockNotices& notices);
  // The same through a file already open (the name for the errors).
  std::optional<dictionary::EngineError> Load(pc::File& file, const std::string& name);
  // Every word in file order; damage stops the walk (the visitor has seen
  // the words before it).
  std::optional<dictionary::EngineError> Walk(const dictionary::MainDictVisitor& visit) const;
  // Whether the dictionary holds the word as stored; damage in the part of
  // its chain that the search reads is false, with `damage` set.
  bool Holds(std::string_view folded, std::optional<dictionary::EngineError>& damage) const;
  const std::string& Bytes() const { return bytes_; }
  const dictionary::MainDictDirectory& Directory() const { return directory_; }
  const std::string& Name() const { return name_; }

 private:
  std::optional<dictionary::EngineError> Take(int read_code);

  std::string name_;
  std::string bytes_;
  dictionary::MainDictDirectory directory_;
  // How far each chain was checked by the searches so far.
  mutable std::vector<std::uint64_t> checked_to_;
};

}  // namespace dictionary_tool
