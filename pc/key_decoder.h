// Terminal input bytes -> keyboard events. Pure: bytes go in as they arrive,
// events come out; the caller owns the clock. A lone Esc and the start of a
// sequence look alike until more bytes come or a short pause passes, so the
// decoder says when it is holding such a start and is told when the pause is over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "pc/key_table.h"
#include "pc/keystroke.h"

namespace pc {

class KeyDecoder {
 public:
  // How long a terminal may take between the bytes of one sequence.
  static constexpr int kSequencePauseMs = 40;

  void Feed(const std::uint8_t* data, std::size_t size);
  void Feed(std::string_view bytes);

  // The next decoded event, if any is ready.
  std::optional<KeyEvent> Next();

  // The bytes held so far begin something (Esc, a sequence, a UTF-8 character)
  // that only more bytes or a pause can settle.
  bool Pending() const;

  // No byte came within the pause (or the input ended): settle what is held.
  // A lone Esc is Esc; Esc [ and Esc O alone are Alt-[ and Alt-O; the start of
  // anything else is dropped.
  void Settle();

  void Reset();

 private:
  enum class State {
    kGround,
    kEscape,        // ESC
    kEscapeEscape,  // ESC ESC: Alt-Esc, or Alt with a sequence
    kCsi,           // ESC [
    kSs3,           // ESC O
    kLinuxConsole,  // ESC [ [
    kMouse,         // ESC [ M and three raw bytes
    kUtf8,          // inside a multi-byte character
    kPaste,         // between the bracketed-paste markers
  };

  void Take(std::uint8_t b);
  void TakeGround(std::uint8_t b);
  void TakeEscape(std::uint8_t b);
  void TakeUtf8(std::uint8_t b);
  void StartUtf8(std::uint8_t b);
  void FinishCsi(std::uint8_t final_byte);
  void FinishSs3(std::uint8_t final_byte);
  void EmitCharacterKey(long code_point, int modifiers);
  void Emit(keys::Code code);
  void Emit(KeyEvent event) { out_.push_back(event); }
  void Ground();
  int Modifiers(long parameter) const;

  State state_ = State::kGround;
  bool alt_ = false;       // an extra ESC stood before the sequence or character
  std::string params_;     // parameter and intermediate bytes of a sequence
  bool overflow_ = false;  // the sequence outgrew params_ and is dropped whole
  int utf8_needed_ = 0;
  char32_t utf8_value_ = 0;
  char32_t utf8_minimum_ = 0;
  int mouse_bytes_ = 0;
  std::size_t paste_matched_ = 0;
  std::deque<KeyEvent> out_;
};

}  // namespace pc
