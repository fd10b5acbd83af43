// The field editor. Every echo is drawn at the field's own cells through
// WriteText rather than by console output at the cursor: a field whose last
// cell is the console window's last column would otherwise push the console
// cursor past the edge, and the next echo would land on the row below.
#include "screen/field_editor.h"

#include <cstddef>

#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "screen/cell_output.h"
#include "screen/display_state.h"
#include "screen/key_reading.h"
#include "screen/text_utils.h"

namespace screen {
namespace {

// Equal to the longest field EditField allows, so the copy kept for Ctrl-U is the whole text.
constexpr std::size_t kMaxStartingText = 80;

std::uint8_t last_exit_key = 0;

// The order of the tests settles conflicts: blank beats dot, and dot beats star. A hidden field
// shows stars unless blank or dot is asked for too.
char FillCharacter(FieldOptions options) {
  if (options.Has(field::kFillBlank)) return ' ';
  if (options.Has(field::kFillDot)) return '.';
  if (options.Has(field::kHidden) || options.Has(field::kFillStar)) return '*';
  return '_';
}

char UpperCaseChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes max_length + 2 cells, so callers move the column one to the right afterwards to reach the
// text.
std::string Brackets(int max_length) {
  return kOpeningBracket + FillString(' ', max_length) + kClosingBracket;
}

// One edit: the field at (column, row), the text and the cursor in it.
struct Edit {

  // The text is held by reference, so changes reach the caller's string at once and stay there
  // when Esc ends the edit.
  Edit(int column, int row, std::string& text, int max_length, FieldOptions options, char fill)
      : column_(column), row_(row), text_(text), max_(max_length), options_(options), fill_(fill) {}

  int Length() const { return static_cast<int>(text_.size()); }
  bool Hidden() const { return options_.Has(field::kHidden); }
  bool BlankBefore() const { return pos_ > 0 && text_[static_cast<std::size_t>(pos_ - 1)] == ' '; }
  bool BlankAt() const { return text_[static_cast<std::size_t>(pos_)] == ' '; }

  // The text from character pos + 1 to its end and one fill character.
  void RedrawTail() {
    // After a deletion the text is one shorter, and the single fill character covers the freed
    // cell: removing b from "abc" writes "c_" from the cursor on.
    WriteText(column_ + pos_, row_, text_.substr(static_cast<std::size_t>(pos_)) + fill_);
  }
  void DrawFill() { WriteText(column_, row_, FillString(fill_, max_)); }
  void DrawTextAndFill() { WriteText(column_, row_, text_ + FillString(fill_, max_ - Length())); }

  void DeleteAtCursor() {
    text_.erase(static_cast<std::size_t>(pos_), 1);
    if (!Hidden()) RedrawTail();
  }

  void Backspace() {
    if (pos_ == 0) {
      Beep();
      return;
    }
    text_.erase(static_cast<std::size_t>(pos_ - 1), 1);
    --pos_;
    if (!Hidden()) RedrawTail();
  }

  // Looks at the character left of the cursor: in "ab  cd" position 5 goes to 4, the start of
  // "cd", and 4 goes to 0.
  void WordLeft() {
    while (pos_ > 0 && BlankBefore()) --pos_;
    while (pos_ > 0 && !BlankBefore()) --pos_;
  }

  // Also tests the character before the cursor, so it runs one past the start of the next word and
  // then steps back. In "ab  cd" it goes from 0 by way of 3 and 5 to 4. From 3, where the
  // character before is already a blank, the first loop passes the c and the cursor ends at 6.
  void WordRight() {
    while (pos_ < Length() && BlankBefore()) ++pos_;
    while (pos_ < Length() && !BlankBefore()) ++pos_;
    while (pos_ < Length() && BlankBefore()) ++pos_;
    if (pos_ < Length()) --pos_;
  }

  // The cursor stays put while the text shrinks towards it: "ab  cd" at position 1 becomes "acd".
  // On a blank the first loop does nothing and just the blanks go.
  void DeleteWord() {
    while (pos_ < Length() && !BlankAt()) DeleteAtCursor();
    while (pos_ < Length() && BlankAt()) DeleteAtCursor();
  }

  // Puts the typed character in; false when it was refused and the edit
  // starts over.
  enum class Typed { kDone, kRefused, kStartOver };
  // key is changed to Enter when the character fills the field, which makes EditField's loop end.
  Typed Type(char c, const CharSet& allowed, bool first_key, std::uint8_t& key) {
    if (pos_ >= max_) {
      Beep();
      return Typed::kRefused;
    }
    if (!allowed[static_cast<unsigned char>(c)] ||
        (pos_ == 0 && options_.Has(field::kNoLeadingBlanks) && c == ' ')) {
      Beep();
      // Starting over keeps the first-key rule alive: in "XYZ" without blanks allowed, a blank and
      // then x gives "x", not "xYZ".
      return first_key ? Typed::kStartOver : Typed::kRefused;
    }
    // The first typed character replaces the given text; after another handled key, such as Right,
    // typing changes the text in place.
    if (first_key) {
      text_.clear();
      if (!Hidden()) DrawFill();
      pc::console::GoTo(column_, row_);
    }
    if (options_.Has(field::kLowerCase)) {
      c = LowerCaseChar(c);
    } else if (options_.Has(field::kUpperCase)) {
      c = UpperCaseChar(c);
    } else if (options_.Has(field::kCapitalWords)) {
      const bool word_start = pos_ == 0 || text_[static_cast<std::size_t>(pos_ - 1)] == ' ' ||
                              text_[static_cast<std::size_t>(pos_ - 1)] == '.';
      if (word_start) c = UpperCaseChar(c);
    }
    ++pos_;
    if (pc::InsertState()) {
      // Makes room first, so the text never grows past max_: Z put before "abcdefghij" in ten
      // cells gives "Zabcdefghi".
      if (Length() == max_) text_.pop_back();
      text_.insert(static_cast<std::size_t>(pos_ - 1), 1, c);
    } else if (Length() < pos_) {
      text_ += c;
    } else {
      text_[static_cast<std::size_t>(pos_ - 1)] = c;
    }
    if (!Hidden()) WriteText(column_ + pos_ - 1, row_, text_.substr(static_cast<std::size_t>(pos_ - 1)));
    if (pos_ == max_ && !options_.Has(field::kNoAutoEnd)) key = key::kEnter;
    return Typed::kDone;
  }

  // Runs after each key that does not start the edit over. The cursor moves left with the text but
  // not below 0: "  ab" with the cursor at 1 becomes "ab" with the cursor at 0.
  void DropLeadingBlanks() {
    while (!text_.empty() && text_.front() == ' ') {
      text_.erase(0, 1);
      if (pos_ > 0) --pos_;
    }
    if (!Hidden()) DrawTextAndFill();
  }

  int column_, row_;
  std::string& text_;
  int max_;
  FieldOptions options_;
  char fill_;
  // Number of characters before the cursor, from 0 to Length(); Length() itself is the place for
  // appending.
  int pos_ = 0;
};

}  // namespace

KeySet MakeKeySet(std::initializer_list<std::uint8_t> keys) {
  KeySet set;
  for (std::uint8_t k : keys) set.set(k);
  return set;
}

std::uint8_t LastExitKey() { return last_exit_key; }

void ResetFieldEditor() { last_exit_key = 0; }

void SelectFieldColour(FieldOptions options) {
  auto& roles = MutableDisplay().colour_roles;
  // Saved before a role is chosen, so that callers can return to it with kPreviousAttribute. There
  // is one slot, so a second call before that return would lose the first colour.
  roles[kPreviousAttribute] = roles[kCurrentAttribute];
  if (options.Has(field::kInverseColour)) {
    SelectColourRole(kInverseRole);
  } else if (options.Has(field::kHighlightColour)) {
    SelectColourRole(kHighlightRole);
  } else if (options.Has(field::kNormalColour)) {
    SelectColourRole(kNormalRole);
  }
}

void EditField(int column, int row, std::string& text, int max_length, KeySet exit_keys,
               FieldOptions options, CharSet allowed) {
  // Enter must be in the set, because a full field and ended input both leave the loop by turning
  // the key into Enter.
  exit_keys.set(key::kEnter);
  if (max_length < 1) max_length = 1;
  if (max_length > 80) max_length = 80;
  if (static_cast<int>(text.size()) > max_length) text.resize(static_cast<std::size_t>(max_length));
  const std::string starting_text = text.substr(0, kMaxStartingText);
  ShowCursor();
  const char fill = FillCharacter(options);
  if (options.Has(field::kBrackets)) {
    WriteText(column, row, Brackets(max_length));
    ++column;
  }
  if (options.Has(field::kNoBlanks)) allowed.reset(' ');
  SelectFieldColour(options);

  Edit edit(column, row, text, max_length, options, fill);
  if (edit.Hidden()) {
    edit.DrawFill();
  } else {
    edit.DrawTextAndFill();
  }

  // Stays true until a key has been handled without starting over, so moving the cursor also ends
  // the replace rule.
  bool first_key = true;
  for (;;) {
    pc::console::GoTo(column + edit.pos_, row);
    std::uint8_t k = ReadKeyCode();
    // Once the key input has ended every read gives Esc; a field that does
    // not take Esc is left as if confirmed, so no edit waits for ever.
    const bool input_ended = pc::console::InputEnded();
    if (input_ended && k == key::kEsc && !exit_keys[key::kEsc]) k = key::kEnter;
    bool start_over = false;
    switch (k) {
      case key::kLeft:
        if (edit.pos_ > 0) --edit.pos_; else Beep();
        break;
      case key::kRight:
        if (edit.pos_ < edit.Length()) ++edit.pos_; else Beep();
        break;
      case key::kHome:
        edit.pos_ = 0;
        break;
      case key::kEnd:
        edit.pos_ = edit.Length();
        break;
      case key::kCtrlLeft:
        edit.WordLeft();
        break;
      case key::kCtrlRight:
        edit.WordRight();
        break;
      case key::kDel:
        if (edit.pos_ < edit.Length()) edit.DeleteAtCursor();
        break;
      case key::kBackspace:
        edit.Backspace();
        break;
      case 20:  // Ctrl-T: the word at the cursor and the blanks after it
        edit.DeleteWord();
        break;
      case 16:  // Ctrl-P: empty the field
        edit.DrawFill();
        text.clear();
        edit.pos_ = 0;
        break;
      case 21:  // Ctrl-U: the text as the edit began
        text = starting_text;
        // The fill goes first to wipe longer text. first_key is false from here on, so typing Q
        // after the return to "abc" gives "Qbc".
        edit.DrawFill();
        if (!edit.Hidden()) WriteText(column, row, text);
        edit.pos_ = 0;
        break;
      default:
        if (k >= 32 && k <= 126) {
          // k is passed twice, as the character by value and as the key by reference, so Type can
          // turn it into Enter.
          start_over = edit.Type(static_cast<char>(k), allowed, first_key, k) == Edit::Typed::kStartOver;
        } else if (!exit_keys[k]) {
          Beep();
          start_over = first_key;
        }
        break;
    }
    if (start_over) {
      first_key = true;
      edit.pos_ = 0;
      continue;
    }
    if (options.Has(field::kNoLeadingBlanks)) edit.DropLeadingBlanks();
    first_key = false;
    if (!exit_keys[k]) continue;

    last_exit_key = k;
    edit.pos_ = edit.Length();
    // Esc leaves before the kNotEmpty check, so an empty field can still be abandoned.
    if (k == key::kEsc) break;
    // Without the input_ended test, an empty field would be refused again and again once the keys
    // have run out.
    if (options.Has(field::kNotEmpty) && text.empty() && !input_ended) {
      Beep();
      first_key = true;
      edit.pos_ = 0;
      continue;
    }
    break;
  }
  SelectColourRole(kPreviousAttribute);
}

void DisplayField(int column, int row, std::string_view text, int max_length, FieldOptions options) {
  if (max_length < 1) max_length = 1;
  if (max_length > 80) max_length = 80;
  // A hidden field shows blanks outside editing, not its fill characters, so not even the length
  // can be seen.
  std::string_view shown = options.Has(field::kHidden) ? std::string_view{} : text;
  shown = shown.substr(0, static_cast<std::size_t>(max_length));
  if (options.Has(field::kBrackets)) {
    WriteText(column, row, Brackets(max_length));
    ++column;
  }
  SelectFieldColour(options);
  if (options.Has(field::kRightAligned)) {
    WriteText(column, row, FillString(' ', max_length - static_cast<int>(shown.size())) + std::string(shown));
  } else {
    WritePadded(column, row, shown, max_length);
  }
  // Leaves the cursor on the first text cell, inside the bracket if there is one.
  pc::console::GoTo(column, row);
  SelectColourRole(kPreviousAttribute);
}

void InputField(int column, int row, std::string& text, int max_length, const KeySet& exit_keys,
                FieldOptions options) {
  // Tests the options in the same order as Edit::Type, so given and typed text follow the same
  // rule when several are set.
  if (options.Has(field::kLowerCase)) {
    text = LowerCaseText(text);
  } else if (options.Has(field::kUpperCase)) {
    text = UpperCaseText(text);
  } else if (options.Has(field::kCapitalWords)) {
    text = CapitaliseWords(text);
  }
  CharSet printable;
  for (int c = 32; c <= 126; ++c) printable.set(static_cast<std::size_t>(c));
  EditField(column, row, text, max_length, exit_keys, options, printable);
  DisplayField(column, row, text, max_length, options);
}

}  // namespace screen
