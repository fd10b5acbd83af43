// Files read whole into memory.
#pragma once
#include <cstdint>
#include <string>

namespace pc {
class File;
}

namespace dictionary_tool {

// The whole file ("-" is standard input); 0 or the error number (EFBIG for
// more than the limit: a device that never ends is no word list).
int ReadWholeFile(const std::string& name, std::string& bytes, std::uint64_t limit = std::uint64_t{1} << 30);
// As many bytes as the file's size says: a device gives none. By name, a
// file with more than one link is read under a shared lock.
int ReadFileOfItsSize(const std::string& name, std::string& bytes);
// The same from the start of a file already open.
int ReadFileOfItsSize(pc::File& file, std::string& bytes);

}  // namespace dictionary_tool
