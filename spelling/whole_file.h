// Files read whole into memory.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "dictionary/engine_error.h"
#include "spelling/file_locks.h"

namespace dictionary_tool {

// The whole file ("-" is standard input); 0 or the error number (EFBIG for
// more than the limit: a device that never ends is no word list).
int ReadWholeFile(const std::string& name, std::string& bytes, std::uint64_t limit = std::uint64_t{1} << 30);
// As many bytes as the file's size says: a device gives none. 0 or the
// error number.
int ReadFileOfItsSize(pc::File& file, std::string& bytes);
// The same by name, a file with more than one link read under a shared
// lock: kRead with the error number, or kInUse.
std::optional<dictionary::EngineError> ReadDictionaryFile(const std::string& name, std::string& bytes,
                                                          LockNotices& notices);

}  // namespace dictionary_tool
