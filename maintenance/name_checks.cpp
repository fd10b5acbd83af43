/*
 * Edits file names as text, SetExtension cutting where HasExtension points, while SameName looks
 * at the files themselves only when the two texts differ.
 */
#include "maintenance/name_checks.h"

#include "maintenance/run_state.h"
#include "pc/files.h"

namespace maintenance {

ExtensionCheck HasExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {false, 0};
  // A name ending in its dot leaves nothing to search, so "A." counts as having an extension.
  const bool separator_after = name.find_first_of("/\\", dot + 1) != std::string_view::npos;
  return {!separator_after, dot + 1};
}

std::string SetExtension(std::string_view name, std::string_view ext) {
  ext = ext.substr(0, 4);
  const ExtensionCheck check = HasExtension(name);
  // The 1-based position serves as a length that keeps the dot: "A.DIC" gives 2, so "A." and then
  // ext.
  if (check.has_extension) return std::string(name.substr(0, check.position)) + std::string(ext);
  if (name.empty()) return {};
  return std::string(name) + "." + std::string(ext);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a == b) return true;
  bool same = false;
  std::string failed;
  if (const int code = pc::SameFile(a, b, same, &failed); code != 0) EndWithFileError(code, failed);
  return same;
}

}  // namespace maintenance
