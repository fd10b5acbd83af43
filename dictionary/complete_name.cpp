#include "dictionary/complete_name.h"

#include "pc/files.h"

namespace dictionary {

std::string CompleteName(std::string_view name) {
  std::string full = pc::FullPath(name);
  for (char& c : full)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Only the last component counts: a folder's "." is no extension of the file.
  const std::size_t slash = full.find_last_of("/\\");
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (full.find('.', start) == std::string::npos) full += '.';
  return full;
}

}  // namespace dictionary
