/*
 * Edits four fields of the shared RunState in place, driven by a table that ties each field to its
 * cells and edit options. RunEntryForm draws everything once, then lets the key that ended each
 * edit choose the next entry. Going forward from the last entry accepts the form, and Esc refuses
 * it. The window must already be open, and RunState must hold the defaults, because they are what
 * is drawn and edited.
 */
#include "maintenance/entry_form.h"

#include <string>

#include "maintenance/run_state.h"
#include "pc/console.h"
#include "screen/cell_output.h"
#include "screen/display_state.h"
#include "screen/field_editor.h"
#include "screen/key_reading.h"
#include "screen/windows.h"

namespace maintenance {
namespace {

struct Entry {
  std::string RunState::*text;
  int column, row, max_length;
  screen::FieldOptions options;
};

// The row order is the order of travel, and RunEntryForm knows index 2 as the run mode and 3 as
// the last entry. The mode lacks kNoAutoEnd, so typing its single character ends the edit.
const Entry kEntries[4] = {
    {&RunState::source_name, 21, 1, 58, {screen::field::kNoAutoEnd, screen::field::kHighlightColour, screen::field::kUpperCase}},
    {&RunState::target_name, 21, 2, 58, {screen::field::kNoAutoEnd, screen::field::kHighlightColour, screen::field::kUpperCase}},
    {&RunState::run_mode, 24, 3, 1, {screen::field::kHighlightColour, screen::field::kUpperCase}},
    {&RunState::change_name, 14, 4, 58, {screen::field::kNoAutoEnd, screen::field::kHighlightColour, screen::field::kUpperCase}},
};

void DrawForm() {
  const std::uint8_t normal = screen::WindowAttrs().normal;
  const std::uint8_t highlight = screen::WindowAttrs().highlight;
  RunState& run = Run();
  screen::WriteTextAttr(1, 1, "Source Dictionary : ", normal);
  screen::WriteTextAttr(21, 1, run.source_name, normal);
  screen::WriteTextAttr(1, 2, "Target Dictionary : ", normal);
  screen::WriteTextAttr(21, 2, run.target_name, normal);
  screen::WriteTextAttr(1, 3, "Add or Delete records:       or C to convert dictionary formats", normal);
  screen::WriteTextAttr(1, 3, "A", highlight);
  screen::WriteTextAttr(8, 3, "D", highlight);
  screen::WriteTextAttr(33, 3, "C", highlight);
  // Column 24 lies in the blanks of the text written above, so the mode has to be written after
  // it.
  screen::WriteTextAttr(24, 3, run.run_mode, normal);
  screen::WriteTextAttr(1, 4, "Change File: ", normal);
  screen::WriteTextAttr(14, 4, run.change_name, normal);
}

bool ValidMode(const std::string& mode) { return mode == "A" || mode == "C" || mode == "D"; }

}  // namespace

bool RunEntryForm() {
  const screen::KeySet exit_keys = screen::MakeKeySet(
      {screen::key::kTab, screen::key::kEnter, screen::key::kEsc, screen::key::kUp, screen::key::kPgUp,
       screen::key::kDown, screen::key::kPgDn, screen::key::kCtrlEnd, screen::key::kCtrlHome});
  DrawForm();
  RunState& run = Run();
  int entry = 0;
  while (entry <= 3) {
    const Entry& e = kEntries[entry];
    std::string& text = run.*e.text;
    for (;;) {
      screen::InputField(e.column, e.row, text, e.max_length, exit_keys, e.options);
      screen::WriteTextAttr(e.column, e.row, text, screen::WindowAttrs().normal);
      // No key but Esc leaves the mode entry while its letter is invalid, not even Up or
      // Ctrl-Home. An entry jumped over with Ctrl-End keeps the value it had.
      if (entry != 2 || ValidMode(text)) break;
      // Every edit that leaves no run mode beeps, the one ended by Esc too.
      screen::Beep();
      if (screen::LastExitKey() == screen::key::kEsc) break;
    }
    switch (screen::LastExitKey()) {
      case screen::key::kEsc:
        // What was typed so far stays in RunState; nothing is put back.
        return false;
      case screen::key::kUp:
      case screen::key::kPgUp:
        if (entry > 0) --entry;
        break;
      case screen::key::kCtrlHome:
        entry = 0;
        break;
      case screen::key::kCtrlEnd:
        entry = 3;
        break;
      default:  // Tab, Enter, Down, PgDn
        ++entry;
        break;
    }
  }
  return true;
}

}  // namespace maintenance
