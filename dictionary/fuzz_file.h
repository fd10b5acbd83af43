// Fuzz input handed to the readers as a file, since they read only by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "dictionary/main_dict_format.h"

namespace dictionary::fuzzing {

// A file in the temporary folder, its name unique to this process; removed
// when the fuzzer ends. Give the stem in capitals: the dictionary objects
// create their files under the completed name, so a writer's file only
// bears the name this object removes when that name is in capitals already.
class FuzzFile {
 public:
  explicit FuzzFile(const char* stem)
      : name_((std::filesystem::temp_directory_path() /
               (std::string(stem) + "_" + std::to_string(std::random_device{}())))
                  .string()) {}
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;
  ~FuzzFile() {
    std::error_code ignored;
    std::filesystem::remove(name_, ignored);
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

inline void WriteFuzzFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes little-endian numbers off the front of the input.
struct InputCursor {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint16_t Word() {
    // Two statements: the operands of | may be taken in either order.
    const unsigned lo = Byte();
    const unsigned hi = Byte();
    return static_cast<std::uint16_t>(lo | hi << 8);
  }
  std::string Rest() const { return std::string(reinterpret_cast<const char*>(data), size); }
};

// Byte 0 even: the rest is the whole file. Odd: a front block of header_size
// zero bytes with a few directory entries (bin, offset) set, followed by the
// rest, so that small inputs reach chains. An offset word with its high bit
// set stands for an offset anywhere below 32768, the front block included.
inline std::string MakeDirectoryFile(const std::uint8_t* data, std::size_t size, std::size_t header_size,
                                     std::size_t directory_offset, std::size_t entries) {
  InputCursor in{data, size};
  if ((in.Byte() & 1) == 0) return in.Rest();
  std::string file(header_size, '\0');
  const int count = in.Byte() % 16;
  for (int i = 0; i < count; ++i) {
    const std::size_t bin = in.Word() % entries;
    const std::uint16_t where = in.Word();
    const std::uint32_t offset =
        (where & 0x8000) ? (where & 0x7FFF) : static_cast<std::uint32_t>(header_size + where);
    StoreOffset(reinterpret_cast<std::uint8_t*>(file.data()) + directory_offset + 4 * bin, offset);
  }
  return file + in.Rest();
}

}  // namespace dictionary::fuzzing
