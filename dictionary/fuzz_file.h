// Fuzz input handed to the readers as a file, since they read only by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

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

}  // namespace dictionary::fuzzing
