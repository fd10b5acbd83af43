#include "spelling/dictionary_load.h"

#include "spelling/run_failure.h"
#include "spelling/whole_file.h"

namespace dictionary_tool {

void FailDamaged(const std::string& name, const dictionary::DictDamage& damage) {
  if (damage.not_a_dictionary) Fail(name + ": not a main dictionary");
  Fail(name + ": damaged at offset " + std::to_string(damage.offset) + ": " + damage.what);
}

LoadedDictionary::LoadedDictionary(const std::string& name) : name_(name) {
  if (const int code = ReadFileOfItsSize(name, bytes_); code != 0) FailOnFile(name, code);
  if (!directory_.Load(bytes_, bytes_.size())) FailDamaged(name, directory_.Damage());
}

LoadedDictionary::LoadedDictionary(pc::File& file, const std::string& name) : name_(name) {
  if (const int code = ReadFileOfItsSize(file, bytes_); code != 0) FailOnFile(name, code);
  if (!directory_.Load(bytes_, bytes_.size())) FailDamaged(name, directory_.Damage());
}

void LoadedDictionary::Walk(const dictionary::MainDictVisitor& visit) const {
  const dictionary::WalkResult r = dictionary::WalkMainDict(bytes_, visit);
  if (!r.ok) FailDamaged(name_, r.damage);
}

bool LoadedDictionary::Holds(std::string_view folded) const {
  dictionary::DictDamage damage;
  if (checked_to_.empty()) checked_to_.assign(dictionary::kBinCount, 0);
  const dictionary::Presence p = dictionary::FindInDictionary(directory_, bytes_, folded, &damage, checked_to_.data());
  if (p == dictionary::Presence::kDamaged) FailDamaged(name_, damage);
  return p == dictionary::Presence::kFound;
}

}  // namespace dictionary_tool
