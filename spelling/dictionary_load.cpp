/*
 * Reads a dictionary by name or through an open file, then has Take check its directory and drop
 * the bytes on failure. Walk and Holds work on the bytes kept, and errors carry the name set when
 * the load began.
 */
#include "spelling/dictionary_load.h"

#include "spelling/whole_file.h"

namespace dictionary_tool {

std::optional<dictionary::EngineError> LoadedDictionary::Load(const std::string& name, LockNotices& notices) {
  name_ = name;
  if (auto failed = ReadDictionaryFile(name, bytes_, notices)) {
    bytes_.clear();
    return failed;
  }
  return Take(0);
}

std::optional<dictionary::EngineError> LoadedDictionary::Load(pc::File& file, const std::string& name) {
  name_ = name;
  return Take(ReadFileOfItsSize(file, bytes_));
}

std::optional<dictionary::EngineError> LoadedDictionary::Take(int read_code) {
  // Progress measured on earlier bytes says nothing about the new ones; Holds sizes the table
  // again at its next call.
  checked_to_.clear();
  std::optional<dictionary::EngineError> failed;
  if (read_code != 0) {
    failed = dictionary::EngineError::Read(name_, read_code);
  } else if (!directory_.Load(bytes_, bytes_.size())) {
    failed = dictionary::EngineError::Damage(name_, directory_.Damage());
  }
  if (failed) bytes_.clear();
  return failed;
}

std::optional<dictionary::EngineError> LoadedDictionary::Walk(const dictionary::MainDictVisitor& visit) const {
  const dictionary::WalkResult r = dictionary::WalkMainDict(bytes_, visit);
  if (!r.ok) return dictionary::EngineError::Damage(name_, r.damage);
  return std::nullopt;
}

bool LoadedDictionary::Holds(std::string_view folded, std::optional<dictionary::EngineError>& damage) const {
  dictionary::DictDamage found;
  if (checked_to_.empty()) checked_to_.assign(dictionary::kBinCount, 0);
  const dictionary::Presence p = dictionary::FindInDictionary(directory_, bytes_, folded, &found, checked_to_.data());
  // Written on this outcome only, so a caller can look up many words and test damage once; false
  // alone does not prove a word absent.
  if (p == dictionary::Presence::kDamaged) damage = dictionary::EngineError::Damage(name_, found);
  return p == dictionary::Presence::kFound;
}

}  // namespace dictionary_tool
