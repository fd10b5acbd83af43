// A sample maker's output written beside its final name, which it takes only
// when complete, so a failed run leaves no half file under that name.
#pragma once
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace tools {

// False when the bytes could not be written or take the name; the reason is
// told on standard error after "program: ", and the partial file is gone.
inline bool WriteBeside(const std::string& path, std::string_view suffix, std::string_view bytes,
                        std::string_view program) {
  const std::string partial = path + std::string(suffix);
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << program << ": cannot write " << partial << "\n";
      std::remove(partial.c_str());
      return false;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::cerr << program << ": cannot rename " << partial << " to " << path << "\n";
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace tools
