#include "dictionary/complete_name.h"

#include "pc/files.h"

namespace dictionary {

std::string CompleteName(std::string_view name) {
  std::string full = pc::FullPath(name);
  for (char& c : full)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Only the last component counts: a folder's "." is no extension of the file.
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i)
    if (pc::IsSeparator(full[i])) start = i + 1;
  if (full.find('.', start) == std::string::npos) full += '.';
  return full;
}

}  // namespace dictionary
