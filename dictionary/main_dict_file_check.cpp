/*
 * Reads an open file whole into one buffer and hands the bytes to WalkMainDict, whose verdict,
 * damage and word count become the result. A failure to size, seek, allocate or read sets io_code
 * and skips the walk.
 */
#include "dictionary/main_dict_file_check.h"

#include <cerrno>
#include <string_view>

#include "pc/memory.h"

namespace dictionary {

MainDictFileCheck CheckMainDictFile(pc::File& file) {
  MainDictFileCheck check;
  const std::int64_t size = file.Size();
  if (size < 0) {
    check.io_code = file.Error() != 0 ? file.Error() : EIO;
    return check;
  }
  if (size == 0) return check;
  if (const int code = file.Seek(0); code != 0) {
    check.io_code = code;
    return check;
  }
  const auto bytes = static_cast<std::size_t>(size);
  auto* buffer = static_cast<char*>(pc::Allocate(bytes));
  if (buffer == nullptr) {
    check.io_code = ENOMEM;
    return check;
  }
  // A file that shrank while it was read shows as cut where it ends now.
  const std::size_t got = file.Read(buffer, bytes);
  if (file.Error() != 0) {
    // sound keeps its default of true here, so a caller has to look at io_code first.
    check.io_code = file.Error();
  } else {
    const WalkResult walk = WalkMainDict(std::string_view(buffer, got));
    check.sound = walk.ok;
    check.damage = walk.damage;
    check.words = walk.words;
  }
  pc::Release(buffer, bytes);
  return check;
}

}  // namespace dictionary
