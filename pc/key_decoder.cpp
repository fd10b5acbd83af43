/*
 * Turns terminal bytes into key events with a state machine that takes one byte at a time, so it
 * does not matter how the bytes are split between Feed calls. Take acts on the current state;
 * sequence bytes gather in params_ until a final byte leads to FinishCsi or FinishSs3, which pick
 * a key and queue it for Next. Ground clears all that is held except the queue, so anything still
 * needed must be copied before it is called. When input pauses, Settle turns a held Esc into a key
 * or drops an unfinished start.
 */
#include "pc/key_decoder.h"

#include <vector>

#include "pc/code_page_865.h"

namespace pc {
namespace {

using keys::Char;
using keys::Ext;
using keys::Key;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::size_t kMaxParams = 32;
// Clamping after each digit keeps the next step at 1000000 * 10 + 9 or less, which fits even a
// 32-bit long.
constexpr long kMaxParameter = 1000000;
constexpr std::string_view kPasteEnd = "\x1b[201~";

bool IsPrivateMarker(char c) { return c == '<' || c == '=' || c == '>' || c == '?'; }

// "1;5" -> {1, 5}; an empty field is -1; "97:65;2" takes the first sub-field.
std::vector<long> SplitParameters(const std::string& params) {
  std::vector<long> values;
  long value = -1;
  bool in_sub = false;
  for (char c : params) {
    if (c == ';') {
      values.push_back(value);
      value = -1;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      // -1 marks a field without digits, so the first digit starts from 0: "15" goes -1, 1, 15.
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > kMaxParameter) value = kMaxParameter;
    }
  }
  // The last field has no ';' after it. Pushing it here also means the result is not empty even
  // for "", which gives {-1}.
  values.push_back(value);
  return values;
}

// The kitty protocol's "code;modifiers:3u" reports a key being let go.
bool IsKeyRelease(const std::string& params) {
  // For "1;5:3" the second field is "5:3" and the part after its colon is "3", so it is a release;
  // "1;5:2" is a repeat and still counts as a key.
  const std::size_t second = params.find(';');
  if (second == std::string::npos) return false;
  const std::size_t end = params.find(';', second + 1);
  const std::string field = params.substr(second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
  const std::size_t colon = field.find(':');
  return colon != std::string::npos && field.substr(colon + 1) == "3";
}

long Parameter(const std::vector<long>& values, std::size_t i, long fallback) {
  // A field that is absent and one that is present but empty both give the fallback.
  return i < values.size() && values[i] >= 0 ? values[i] : fallback;
}

}  // namespace

void KeyDecoder::Feed(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) Take(data[i]);
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Take(static_cast<std::uint8_t>(c));
}

std::optional<KeyEvent> KeyDecoder::Next() {
  if (out_.empty()) return std::nullopt;
  KeyEvent event = out_.front();
  out_.pop_front();
  return event;
}

bool KeyDecoder::Pending() const {
  // A paste is left out because a pause must not end it; its text may arrive in several reads.
  return state_ != State::kGround && state_ != State::kPaste;
}

void KeyDecoder::Reset() {
  Ground();
  out_.clear();
}

void KeyDecoder::Ground() {
  state_ = State::kGround;
  alt_ = false;
  params_.clear();
  overflow_ = false;
  utf8_needed_ = 0;
  mouse_bytes_ = 0;
  paste_matched_ = 0;
}

void KeyDecoder::Settle() {
  switch (state_) {
    case State::kEscape:
      Emit(Char(kEsc));
      break;
    case State::kEscapeEscape:
      Emit(Ext(1));  // Alt-Esc
      break;
    case State::kCsi:
    case State::kSs3:
      // Nothing followed the introducer: it was Alt with '[' or 'O'.
      if (params_.empty() && !overflow_) {
        // Esc Esc [ and then a pause gives two events, Esc and Alt-[, because no sequence came for
        // the first Esc to modify.
        if (alt_) Emit(Char(kEsc));
        Emit(keys::AltCharacter(state_ == State::kCsi ? '[' : 'O'));
      }
      break;
    case State::kPaste:
      return;  // a paste ends with its own marker only
    default:
      break;
  }
  Ground();
}

void KeyDecoder::Emit(keys::Code code) {
  // A combination with no PC keystroke arrives as an empty code and is dropped here, so callers
  // need not check for it.
  if (code.None()) return;
  out_.push_back(code.character != 0 ? KeyEvent::Key(code.character) : KeyEvent::Extended(code.scan));
}

int KeyDecoder::Modifiers(long parameter) const {
  // The parameter is one more than a set of modifier bits: 5 gives 4, Ctrl alone, and 6 gives 5,
  // Ctrl with Shift. A value of 1 or less means no modifiers.
  int modifiers = parameter > 1 ? static_cast<int>((parameter - 1) & 0xFF) : 0;
  if (alt_) modifiers |= keys::kAlt;
  return modifiers;
}

void KeyDecoder::Take(std::uint8_t b) {
  switch (state_) {
    case State::kGround:
      TakeGround(b);
      return;
    case State::kEscape:
      TakeEscape(b);
      return;
    case State::kEscapeEscape:
      // Only '[' or 'O' makes the second Esc the start of a sequence, with the first as its Alt.
      // Otherwise the first was a key by itself: Esc Esc x gives Esc, then Alt-x.
      if (b == '[' || b == 'O') {
        alt_ = true;
        state_ = b == '[' ? State::kCsi : State::kSs3;
      } else {
        // Esc, then whatever the second Esc starts.
        Emit(Char(kEsc));
        state_ = State::kEscape;
        TakeEscape(b);
      }
      return;
    case State::kCsi:
      // rxvt ends its Shift forms with '$', elsewhere an intermediate byte.
      if ((b >= 0x40 && b <= 0x7E) || (b == '$' && (params_.empty() || !IsPrivateMarker(params_[0])))) {
        FinishCsi(b);
      } else if (b >= 0x20 && b <= 0x3F) {
        // Past the limit the bytes are still consumed up to the final byte. Leaving the state
        // early would turn the rest of the sequence into typed characters.
        if (params_.size() < kMaxParams) params_ += static_cast<char>(b);
        else overflow_ = true;
      } else {
        // A broken sequence: drop it, and let the byte start afresh.
        Ground();
        // Ground was called first, so this nested call runs in the ground state and cannot come
        // back to this branch.
        Take(b);
      }
      return;
    case State::kSs3:
      if ((b >= '0' && b <= '9') || b == ';') {
        if (params_.size() < kMaxParams) params_ += static_cast<char>(b);
        else overflow_ = true;
      } else if (b >= 0x40 && b <= 0x7E) {
        FinishSs3(b);
      } else {
        Ground();
        Take(b);
      }
      return;
    case State::kLinuxConsole:
      if (auto key = keys::LinuxConsoleKey(static_cast<char>(b))) {
        // This form carries no modifier parameter; 1 means none, so only an earlier Esc can add
        // Alt.
        Emit(keys::KeystrokeOf(*key, Modifiers(1)));
        Ground();
      } else if (b >= 0x40 && b <= 0x7E) {
        Ground();
      } else {
        Ground();
        Take(b);
      }
      return;
    case State::kMouse:
      if (--mouse_bytes_ <= 0) Ground();
      return;
    case State::kUtf8:
      TakeUtf8(b);
      return;
    case State::kPaste:
      if (b == static_cast<std::uint8_t>(kPasteEnd[paste_matched_])) {
        if (++paste_matched_ == kPasteEnd.size()) Ground();
      } else {
        // The marker contains Esc only at its start, so after a mismatch the only partial match
        // that can survive is this byte being a new Esc. Esc [ 2 followed by a whole marker
        // therefore still ends the paste.
        paste_matched_ = b == kEsc ? 1 : 0;
      }
      return;
  }
}

void KeyDecoder::TakeGround(std::uint8_t b) {
  if (b == kEsc) {
    state_ = State::kEscape;
  } else if (b == 0) {
    Emit(Ext(3));  // Ctrl-Space is Ctrl-@
  } else if (b == 127) {
    Emit(Char(8));  // the Backspace key
  } else if (b == 8) {
    Emit(Char(127));  // Ctrl-Backspace
  } else if (b < 0x80) {
    Emit(Char(b));
  } else {
    StartUtf8(b);
  }
}

void KeyDecoder::TakeEscape(std::uint8_t b) {
  // Ground is the default result, so bytes that match no branch, 0 and 28 to 31, end the escape
  // without an event. The tests for 19, 13, 10, 9 and 8 must stay ahead of the range 1 to 26,
  // which contains them.
  state_ = State::kGround;
  alt_ = false;
  if (b == '[') {
    state_ = State::kCsi;
  } else if (b == 'O') {
    state_ = State::kSs3;
  } else if (b == kEsc) {
    state_ = State::kEscapeEscape;
  } else if (b == 19) {
    Emit(KeyEvent::ScrollLock());  // Ctrl-Alt-S
  } else if (b == 13 || b == 10) {
    Emit(Ext(28));
  } else if (b == 9) {
    Emit(Ext(165));
  } else if (b == 8 || b == 127) {
    Emit(Ext(14));
  } else if (b >= 1 && b <= 26) {
    Emit(keys::AltCharacter(static_cast<std::uint8_t>('a' + b - 1)));  // Ctrl-Alt-letter
  } else if (b >= 0x20 && b < 0x7F) {
    Emit(keys::AltCharacter(b));
  } else if (b >= 0x80) {
    alt_ = true;  // Alt with a national character: no PC keystroke
    StartUtf8(b);
  }
}

void KeyDecoder::StartUtf8(std::uint8_t b) {
  // C0 and C1 could only begin overlong forms and F5 upwards only values above 0x10FFFF, so they
  // are not accepted as lead bytes. The minimum kept for each length lets TakeUtf8 refuse the
  // remaining overlong forms.
  if (b >= 0xC2 && b <= 0xDF) {
    utf8_needed_ = 1;
    utf8_value_ = b & 0x1F;
    utf8_minimum_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8_needed_ = 2;
    utf8_value_ = b & 0x0F;
    utf8_minimum_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8_needed_ = 3;
    utf8_value_ = b & 0x07;
    utf8_minimum_ = 0x10000;
  } else {
    Ground();  // not a lead byte
    return;
  }
  state_ = State::kUtf8;
}

void KeyDecoder::TakeUtf8(std::uint8_t b) {
  if ((b & 0xC0) != 0x80) {
    Ground();  // the character broke off
    Take(b);
    return;
  }
  // Each continuation byte adds six bits: C3 A6 starts with 3 and becomes 3 * 64 + 0x26 = 0xE6.
  utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
  if (--utf8_needed_ > 0) return;
  const char32_t cp = utf8_value_;
  // This is worked out before Ground, which clears alt_. E0 80 A1 decodes to 0x21, below the
  // minimum of 0x800, and is refused.
  const bool refused = alt_ || cp < utf8_minimum_ || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  Ground();
  if (refused) return;
  // Code page bytes below 0x80 are skipped, since a glyph stored in the control range would
  // otherwise act as a control key.
  if (auto byte = ByteOf(cp); byte && *byte >= 0x80) Emit(Char(*byte));
}

void KeyDecoder::FinishCsi(std::uint8_t final_byte) {
  const std::string params = params_;
  const bool overflow = overflow_;
  const bool alt = alt_;
  Ground();
  // Modifiers reads alt_, so it is put back after Ground and has to be cleared again on the way
  // out. The Linux console branch leaves it set on purpose, for the key byte that is still to
  // come.
  alt_ = alt;
  const auto finish = [this] { alt_ = false; };
  if (overflow || (!params.empty() && IsPrivateMarker(params[0]))) return finish();
  for (char c : params)
    if (c >= 0x20 && c <= 0x2F) return finish();  // intermediates: nothing a key sends
  if (IsKeyRelease(params)) return finish();      // a key let go is no keystroke, whatever its form

  const std::vector<long> p = SplitParameters(params);
  const long first = Parameter(p, 0, 1);
  const char f = static_cast<char>(final_byte);

  if (params.empty() && f == '[') {
    state_ = State::kLinuxConsole;
    return;
  }
  if (params.empty() && f == 'M') {
    alt_ = false;
    state_ = State::kMouse;  // an old-style mouse report carries three raw bytes
    mouse_bytes_ = 3;
    return;
  }
  if (f == '~' && first == 200) {
    alt_ = false;
    state_ = State::kPaste;
    return;
  }
  if (f == '~' && first == 27 && p.size() >= 3) {
    // In "27;5;104~" the second field is the modifier and the third the character: Ctrl with 'h',
    // which gives code 8.
    EmitCharacterKey(Parameter(p, 2, 0), Modifiers(Parameter(p, 1, 1)));  // xterm modifyOtherKeys
  } else if ((f == 'u' || f == '~' || f == '$' || f == '^' || f == '@') && Parameter(p, 0, -1) < 0) {
    // These name their key by number; without one they name nothing.
  } else if (f == 'u' && first == 27 && p.size() == 1) {
    // The bare form is the plain Esc key, always: an Esc just before it was a
    // lone Esc of its own, not an Alt prefix.
    if (alt_) Emit(Char(kEsc));
    Emit(Char(kEsc));
  } else if (f == 'u') {
    EmitCharacterKey(first, Modifiers(Parameter(p, 1, 1)));  // kitty keyboard protocol
  } else if (f == '~' || f == '$' || f == '^' || f == '@') {
    if (auto key = keys::TildeKey(static_cast<int>(first))) {
      int modifiers = Modifiers(Parameter(p, 1, 1));
      // rxvt puts the modifier in the final byte instead of a parameter: "5^" is Ctrl with the key
      // numbered 5.
      if (f == '$') modifiers |= keys::kShift;
      if (f == '^') modifiers |= keys::kCtrl;
      if (f == '@') modifiers |= keys::kCtrl | keys::kShift;
      Emit(keys::KeystrokeOf(*key, modifiers));
    }
  } else if (f == 'Z') {
    Emit(keys::KeystrokeOf(Key::kTab, Modifiers(Parameter(p, 1, 1)) | keys::kShift));
  } else if (auto key = params.empty() ? keys::RxvtArrowKey(f) : std::nullopt) {
    Emit(keys::KeystrokeOf(*key, Modifiers(1) | keys::kShift));
  } else if (auto letter = keys::CsiLetterKey(f)) {
    Emit(keys::KeystrokeOf(*letter, Modifiers(Parameter(p, 1, 1))));
  }
  finish();
}

void KeyDecoder::FinishSs3(std::uint8_t final_byte) {
  const std::vector<long> p = SplitParameters(params_);
  const bool overflow = overflow_;
  // "ESC O 5 A" and "ESC O 1;5 A" both carry the modifier.
  const long modifier = p.size() >= 2 ? Parameter(p, 1, 1) : Parameter(p, 0, 1);
  // Taken before Ground clears alt_, so that Esc Esc O D keeps its Alt.
  const int modifiers = Modifiers(modifier);
  Ground();
  if (overflow) return;
  const char f = static_cast<char>(final_byte);
  if (auto key = keys::Ss3LetterKey(f)) {
    Emit(keys::KeystrokeOf(*key, modifiers));
  } else if (auto arrow = keys::RxvtArrowKey(f)) {
    Emit(keys::KeystrokeOf(*arrow, modifiers | keys::kCtrl));
  } else if (auto c = keys::KeypadCharacter(f)) {
    Emit(Char(*c));
  }
}

void KeyDecoder::EmitCharacterKey(long cp, int modifiers) {
  const bool alt = (modifiers & (keys::kAlt | keys::kMeta)) != 0;
  const bool ctrl = (modifiers & keys::kCtrl) != 0;
  const bool shift = (modifiers & keys::kShift) != 0;
  // This comes first because the Alt branch further down would otherwise turn Ctrl-Alt-S into a
  // plain Alt-S keystroke.
  if (cp == keys::kKittyScrollLock || (alt && ctrl && (cp == 's' || cp == 'S'))) {
    Emit(KeyEvent::ScrollLock());
    return;
  }
  switch (cp) {
    case 27: Emit(keys::KeystrokeOf(Key::kEsc, modifiers)); return;
    case 13: Emit(keys::KeystrokeOf(Key::kEnter, modifiers)); return;
    case 9: Emit(keys::KeystrokeOf(Key::kTab, modifiers)); return;
    case 127: Emit(keys::KeystrokeOf(Key::kBackspace, modifiers)); return;
    case 8: Emit(keys::KeystrokeOf(Key::kBackspace, modifiers | keys::kCtrl)); return;
    case 32: Emit(keys::KeystrokeOf(Key::kSpace, modifiers)); return;
    default: break;
  }
  if (cp > 32 && cp < 127) {
    const auto ascii = static_cast<std::uint8_t>(cp);
    // Alt is tested before Ctrl, so a character with both gives the Alt keystroke.
    if (alt) {
      Emit(keys::AltCharacter(ascii));
    } else if (ctrl) {
      Emit(keys::CtrlCharacter(ascii));
    } else if (shift && ascii >= 'a' && ascii <= 'z') {
      Emit(Char(static_cast<std::uint8_t>(ascii - 'a' + 'A')));
    } else {
      Emit(Char(ascii));
    }
  } else if (cp >= 1 && cp < 32) {
    if (!alt) Emit(Char(static_cast<std::uint8_t>(cp)));
  } else if (cp >= 128 && cp <= 0x10FFFF && !alt && !ctrl) {
    if (auto byte = ByteOf(static_cast<char32_t>(cp)); byte && *byte >= 0x80) Emit(Char(*byte));
  }
}

}  // namespace pc
