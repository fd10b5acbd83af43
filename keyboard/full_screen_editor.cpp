/*
 * Lets the user scroll through the display-order list of commands and retype their primary and
 * secondary key sequences. FullScreenKeyEditor loops: it places the cursor, takes a key from
 * ReadNavigationKey and passes an EditorState to the movers, which redraw the page only when its
 * top changes. Enter gives EditKeyField a copy of the slot, and the result goes back into the
 * shared command table. The slot changed last is kept outside the editor's state, so it outlives a
 * run and can steer the first Tab of the next.
 */
#include "keyboard/full_screen_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "install_base/console_lines.h"
#include "keyboard/key_entry.h"
#include "keyboard/marked_slots.h"
#include "keyboard/rule_text.h"
#include "keyboard/sequence_clashes.h"
#include "pc/console.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

constexpr char kDoubleRule = static_cast<char>(205);
constexpr int kPageRows = kLastCommandRow - kFirstCommandRow + 1;  // 22
// One less than the 22 rows of a page, so neighbouring pages share a row and moving the top by
// this step cannot jump over a position.
constexpr int kPageStep = 21;
constexpr int kLastTop = kDisplayPositions - kPageRows + 1;  // 227

// Control keys as the cursor keys they stand for.
constexpr std::uint8_t kHome = 20, kUp = 5, kPgUp = 18, kLeft = 19, kRight = 4, kEnd = 2,
                       kDown = 24, kPgDn = 3, kUpAlt = 23, kDownAlt = 26;
constexpr std::uint8_t kTab = 9;
constexpr int kRuleRow = 3;
constexpr std::uint8_t kShiftTabScan = 15;

const std::string kEditingHelp =
    "\x1b-backspace  C-clear  R-restore  \x11\xd9-accept edit  <Scroll Lock> literal";
const std::string kNavigationHelp =
    "\x18-\x19-scroll  PgUp-PgDn-page  \x11\xd9-modify  R-restore defaults  ESC-exit";

void ShowHelpLine(const std::string& line, std::uint8_t attribute) {
  installer::ClearLineFrom(1, 2, attribute);
  // Centres the text on the 80 columns: the navigation help has 67 characters, so it starts at
  // column 41 - 33 = 8.
  screen::WriteAt(line, 2, 41 - static_cast<int>(line.size()) / 2, attribute);
}

// Tests ordinary keys only. Shift-Tab (143) is absent because ReadNavigationKey returns mapped
// cursor keys without asking here.
bool InNavigationSet(std::uint8_t key) {
  switch (key) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 13: case 18: case 19:
    case 20: case 23: case 24: case 26: case 27: case 'C': case 'R':
      return true;
    default:
      return false;
  }
}

std::uint8_t MapCursorKey(std::uint8_t scan) {
  switch (scan) {
    case 71: return kHome;
    case 72: return kUp;
    case 73: return kPgUp;
    case 75: return kLeft;
    case 77: return kRight;
    case 79: return kEnd;
    case 80: return kDown;
    case 81: return kPgDn;
    case kShiftTabScan: return kShiftTab;
    default: return 0;  // skipped
  }
}

// Positions count from 1. Whatever moves the cursor must keep row == kFirstCommandRow + current -
// top, with top from 1 to kLastTop; otherwise an edit is drawn on another command's row.
struct EditorState {
  int top = 1;
  int current = 1;
  int row = kFirstCommandRow;
  bool secondary = false;
};

std::uint8_t CodeAt(int position) {
  return DisplayOrder()[static_cast<std::size_t>(position - 1)];
}

// On the top row the list scrolls by one and the cursor row stays; elsewhere only the cursor moves
// and nothing is redrawn.
void MoveUp(EditorState& s) {
  if (s.current <= 1) return;
  --s.current;
  if (s.row == kFirstCommandRow) {
    s.top = s.current;
    ShowEditorPage(s.top);
  } else {
    --s.row;
  }
}

void MoveDown(EditorState& s) {
  if (s.current >= kDisplayPositions) return;
  ++s.current;
  if (s.row == kLastCommandRow) {
    ++s.top;
    ShowEditorPage(s.top);
  } else {
    ++s.row;
  }
}

// Takes up to 21 single steps and scrolls only once the cursor passes the top row. From position
// 30 with top 22, eight steps reach row 4 and the other thirteen bring the top to 9.
void PageUp(EditorState& s) {
  if (s.current <= 1) return;
  const int old_top = s.top;
  for (int n = 0; n < kPageStep && s.current > 1; ++n) {
    --s.current;
    --s.row;
    if (s.row < kFirstCommandRow) {
      s.top = s.current;
      s.row = kFirstCommandRow;
    }
  }
  if (s.top != old_top) ShowEditorPage(s.top);
}

// The mirror of PageUp: from position 1 the first PgDn only moves the cursor to position 22 on row
// 25, and the second scrolls, giving position 43 with top 22.
void PageDown(EditorState& s) {
  if (s.current >= kDisplayPositions) return;
  const int old_top = s.top;
  for (int n = 0; n < kPageStep && s.current < kDisplayPositions; ++n) {
    ++s.current;
    ++s.row;
    if (s.row > kLastCommandRow) {
      ++s.top;
      s.row = kLastCommandRow;
    }
  }
  if (s.top != old_top) ShowEditorPage(s.top);
}

std::optional<SlotPlace> last_changed;

// Row 3 while no field is typed into: the count of the slots the last
// conflict check marked, or the plain rule; corrected once a slot has changed
// since that check.
void ShowMarkedSlotsRule(bool corrected) { WriteRuleRow(kRuleRow, MarkedSlotsText(Commands(), corrected)); }

// A position off the page brings the page there in steps of a PgUp or PgDn.
void GoToPosition(EditorState& s, int position) {
  int top = s.top;
  while (position > top + kPageRows - 1) top += kPageStep;
  while (position < top) top -= kPageStep;
  // Steps can overshoot either end. For position 247 the top goes from 211 to 232 and is cut to
  // 227, which puts the slot on row 24; the position stays on the page either way.
  top = std::clamp(top, 1, kLastTop);
  s.current = position;
  s.row = kFirstCommandRow + position - top;
  if (top != s.top) {
    s.top = top;
    ShowEditorPage(top);
  }
}

void GoToSlot(EditorState& s, SlotPlace place) {
  GoToPosition(s, place.position);
  s.secondary = place.secondary;
}

// Without a marked slot the cursor stays where it is.
void GoToMarkedSlot(EditorState& s, bool backward) {
  const std::optional<SlotPlace> next = NextMarkedSlot(Commands(), {s.current, s.secondary}, backward);
  if (next) GoToSlot(s, *next);
}

// The user's own slot first: with a prefix conflict dozens of slots can be
// marked before it. Where the cursor already stands on it, on to the next.
void GoToFirstMarkedSlot(EditorState& s) {
  const SlotPlace here{s.current, s.secondary};
  // The remembered slot may have lost its mark since, through another edit or R, so the mark is
  // looked up again here.
  if (last_changed && *last_changed != here && SlotMarked(Commands(), *last_changed)) {
    GoToSlot(s, *last_changed);
  } else {
    GoToMarkedSlot(s, false);
  }
}

}  // namespace

void ShowEditingHelp() { ShowHelpLine(kEditingHelp, screen::Colours().field); }
void ShowNavigationHelp() { ShowHelpLine(kNavigationHelp, screen::Colours().heading); }

void ShowEditorRow(int row, std::uint8_t code) {
  const std::uint8_t heading = screen::Colours().heading;
  // Must come before the table lookup, since a separator has no name or key fields to draw.
  if (code == kSeparator) {
    screen::WriteAt(std::string(80, kDoubleRule), row, 1, heading);
    return;
  }
  const CommandEntry& entry = Commands()[code];
  installer::ClearLineFrom(1, row, heading);
  screen::WriteAt(entry.name, row, 1, heading);
  screen::WriteAt("P:", row, 28, heading);
  ShowKeyField(FieldAttribute(entry.primary), row, entry.primary);
  screen::WriteAt("S:", row, 54, heading);
  ShowKeyField(FieldAttribute(entry.secondary), row, entry.secondary);
}

void ShowEditorPage(int top) {
  int position = top;
  for (int row = kFirstCommandRow; row <= kLastCommandRow && position <= kDisplayPositions;
       ++row, ++position) {
    ShowEditorRow(row, CodeAt(position));
  }
}

// Esc does not undo: keys typed before it stay in the slot and count as a change, just as with
// Enter.
void EditKeyField(int row, std::uint8_t code, KeySlot& slot) {
  ShowEditingHelp();
  // The plain rule for an empty field: nothing typed yet is not "free".
  const auto answer = [code](const std::string& keys) {
    // The command's own slots are left out of the clashes, so Character left's Ctrl-S shows as
    // free while it is being edited.
    WriteRuleRow(kRuleRow, keys.empty() ? std::string()
                                        : ClashesText(Commands(), SequenceClashes(Commands(), code, keys),
                                                      kMaxRuleText));
  };
  bool quit = false;  // Esc only ends this edit
  const bool changed = EnterKeySequence(row, slot, quit, answer);
  // An edit that leaves the sequence as it was also clears an earlier changed mark, but keeps the
  // conflict mark, which only a real change removes.
  slot.changed = changed ? 1 : 0;
  if (changed) {
    slot.conflict = 0;
    ShowKeyField(screen::Colours().bright, row, slot);
  } else {
    ShowKeyField(FieldAttribute(slot), row, slot);
  }
  ShowNavigationHelp();
}

std::uint8_t ReadNavigationKey() {
  for (;;) {
    std::uint8_t key = pc::console::ReadKey(27);
    if (key == 0) {
      // An extended key arrives as 0 and then its scan code. Both are read even when the key is
      // skipped, or the scan code would pass for an ordinary key.
      key = MapCursorKey(pc::console::ReadKey(0));
      if (key == 0) continue;
      return key;
    }
    if (key >= 'a' && key <= 'z') {
      key = static_cast<std::uint8_t>(key - 32);
    }
    if (InNavigationSet(key)) return key;
  }
}

void NoteChangedSlot(std::uint8_t code, bool secondary) {
  const int position = DisplayPosition(code);
  // Position 0 means the command has no row in the list, so the slot noted before is kept.
  if (position != 0) last_changed = SlotPlace{position, secondary};
}

void ForgetChangedSlot() { last_changed.reset(); }

void FullScreenKeyEditor() {
  // The editor starts afresh after every check: the marks are the check's.
  bool corrected = false;
  bool first_tab = true;
  ShowNavigationHelp();
  ShowMarkedSlotsRule(corrected);
  EditorState s;
  ShowEditorPage(1);
  for (;;) {
    const std::uint8_t code = CodeAt(s.current);
    CommandEntry& entry = Commands()[code];
    KeySlot& slot = s.secondary ? entry.secondary : entry.primary;
    // The edit works on a copy, so the table keeps the old sequence until the edit is over.
    KeySlot copy = slot;
    // Needed on every round, because drawing fields moves the cursor and Left and Right change
    // nothing but the column flag.
    pc::console::GoTo(copy.first_column, s.row);
    switch (ReadNavigationKey()) {
      case 13:
        if (code != kSeparator) {
          EditKeyField(s.row, code, copy);
          slot = copy;
          if (copy.changed != 0) {
            NoteChangedSlot(code, s.secondary);
            corrected = true;
          }
          // Needed even after an unchanged edit, since row 3 still holds the clash text.
          ShowMarkedSlotsRule(corrected);
        }
        break;
      case kTab:
        if (first_tab) {
          GoToFirstMarkedSlot(s);
        } else {
          GoToMarkedSlot(s, false);
        }
        first_tab = false;
        break;
      case kShiftTab:
        GoToMarkedSlot(s, true);
        // Shift-Tab uses up the first Tab too, so a Tab after it simply goes on to the next marked
        // slot.
        first_tab = false;
        break;
      case kUp:
      case kUpAlt:
        MoveUp(s);
        break;
      case kDown:
      case kDownAlt:
        MoveDown(s);
        break;
      case kLeft:
        s.secondary = false;
        break;
      case kRight:
        s.secondary = true;
        break;
      case kPgUp:
        PageUp(s);
        break;
      case kPgDn:
        PageDown(s);
        break;
      case kHome:
        if (s.current > 1) {
          // Also returns to the primary column; on position 1 already, Home leaves the column
          // alone.
          s = EditorState{};
          ShowEditorPage(1);
        }
        break;
      case kEnd:
        if (s.current < kDisplayPositions) {
          // Top 227 puts position 248 on row 25, as the row rule of EditorState demands.
          s.top = kLastTop;
          ShowEditorPage(kLastTop);
          s.current = kDisplayPositions;
          s.row = kLastCommandRow;
          s.secondary = true;
        }
        break;
      case 'R':
        // Replaces the whole table, marks included, not just the slot at the cursor, so both the
        // page and the count on row 3 are drawn again.
        Commands() = DefaultsCopy();
        ShowEditorPage(s.top);
        ShowMarkedSlotsRule(corrected);
        break;
      case 27:
        return;
      default:
        break;  // 1, 6, 8 and C do nothing
    }
  }
}

}  // namespace keyboard
