// How the bytes of a word list or a text are read: as code page 865 bytes
// (the editor's own), as UTF-8 (what Linux ships), or as Latin-1 (only on
// request: its bytes cannot be told from code page 865). Every character
// ends as its code page 865 byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dictionary_change {

enum class Encoding { kCodePage865, kUtf8, kLatin1 };

// Watches the bytes of a file as they are read: valid UTF-8 as a whole that
// holds at least one multi-byte character (a byte-order mark counts) is
// UTF-8; anything else is code page 865. A byte 26 ends a DOS text file, so
// with stop_at_end_of_text the bytes after it are not looked at.
class EncodingDetector {
 public:
  explicit EncodingDetector(bool stop_at_end_of_text = true) : stop_at_end_(stop_at_end_of_text) {}
  void Feed(std::string_view bytes);
  // Nothing fed from now on can change the result.
  bool Settled() const { return invalid_ || ended_; }
  Encoding Result() const;

 private:
  bool stop_at_end_;
  bool invalid_ = false;
  bool ended_ = false;
  bool multibyte_ = false;
  int pending_ = 0;  // continuation bytes still to come
  std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range the next one must lie in
};

Encoding DetectEncoding(std::string_view bytes, bool stop_at_end_of_text = true);

// The code page 865 byte of a character of a text: ASCII as it is, control
// characters included; the rest through the code page's table. The pictures
// the PC showed for control bytes are not characters of a text.
std::optional<std::uint8_t> TextByteOf(char32_t code_point);

inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The character that starts at `at` (which moves past it); an invalid or cut
// sequence gives kNoCharacter and moves one byte.
char32_t NextUtf8(const char*& at, const char* end);

// The first max_chars characters of a line as code page 865 bytes, appended
// to out. False when one of them has no byte there; its own bytes then stand
// in out in its place, so that two such words still compare as they read.
bool AppendCodePage865(std::string_view line, Encoding encoding, std::size_t max_chars, std::string& out);
// The same, every character through NextUtf8 and TextByteOf.
bool AppendCodePage865ByCharacters(std::string_view line, Encoding encoding, std::size_t max_chars,
                                   std::string& out);

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace dictionary_change
