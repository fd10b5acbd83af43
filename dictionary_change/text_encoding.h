// How the bytes of a word list or a text are read: as code page 865 bytes
// (the editor's own), as UTF-8 (what Linux ships), or as one of the 8-bit
// encodings of Western European lists (ISO-8859-1, Windows-1252). Every
// character ends as its code page 865 byte.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dictionary_change {

enum class Encoding { kCodePage865, kUtf8, kLatin1, kWindows1252 };

inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// "UTF-8", "code page 865", "ISO-8859-1", "Windows-1252".
std::string_view EncodingName(Encoding encoding);

struct EncodingJudgement {
  Encoding encoding = Encoding::kCodePage865;
  bool high_bytes = false;  // a byte above 0x7F was looked at
  // Code page 865 was taken although the bytes make as many letters in an
  // 8-bit encoding: nothing in them can tell the two apart.
  bool ambiguous = false;
};

// Watches the bytes of a file as they are read. UTF-8 when its multi-byte
// characters (a byte-order mark counts) outnumber the bytes that are not
// UTF-8 eight to one: a stray line of another encoding, or a character cut
// at the end, spoils no list. Otherwise the bytes above 0x7F decide: the
// encoding in which they look least unlike the letters of words (a letter
// best, a sign a text may hold next, box drawing or a control byte worst),
// code page 865 on a tie; Windows-1252 rather than ISO-8859-1 where it
// names bytes 0x80-0x9F, which ISO-8859-1 text never holds. A byte 26 ends
// a DOS text file, so with stop_at_end_of_text the bytes after it are not
// looked at.
class EncodingDetector {
 public:
  explicit EncodingDetector(bool stop_at_end_of_text = true) : stop_at_end_(stop_at_end_of_text) {}
  void Feed(std::string_view bytes);
  // Nothing fed from now on can change the result.
  bool Settled() const { return ended_; }
  Encoding Result() const { return Judgement().encoding; }
  EncodingJudgement Judgement() const;

 private:
  bool stop_at_end_;
  bool ended_ = false;
  int pending_ = 0;  // continuation bytes still to come
  std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range the next one must lie in
  std::uint64_t characters_ = 0;  // multi-byte characters of UTF-8
  std::uint64_t invalid_ = 0;     // bytes that begin no such character or break one
  std::array<std::uint64_t, 128> high_counts_{};  // each byte above 0x7F
};

Encoding DetectEncoding(std::string_view bytes, bool stop_at_end_of_text = true);
EncodingJudgement JudgeEncoding(std::string_view bytes, bool stop_at_end_of_text = true);

// The character a byte stands for in an 8-bit encoding (ISO-8859-1 or
// Windows-1252); kNoCharacter where the encoding has none.
char32_t CharacterOf(std::uint8_t byte, Encoding encoding);

// The code page 865 byte of a character of a text: ASCII as it is, control
// characters included; the rest through the code page's table, and the
// typographic apostrophe (U+2019) as '. The pictures the PC showed for
// control bytes are not characters of a text.
std::optional<std::uint8_t> TextByteOf(char32_t code_point);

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
