/*
 * Selects cursor shapes from a table in the shared display state and hands them to the BIOS,
 * remembering one earlier shape. The keyboard's insert state decides between the insert and normal
 * shapes.
 */
#include <cstdint>

#include "pc/keyboard_status.h"
#include "pc/video_bios.h"
#include "screen/display_state.h"

namespace screen {

void SetCursorShape(int shape) {
  if (shape < 0 || shape > kPreviousShape) return;
  auto& shapes = MutableDisplay().cursor_shapes;
  // Must be read before kPreviousShape is overwritten, so that choosing that slot swaps the two
  // shapes.
  const std::uint16_t chosen = shapes[shape];
  shapes[kPreviousShape] = shapes[kCurrentShape];
  shapes[kCurrentShape] = chosen;
  pc::bios::SetCursorShape(chosen);
}

std::uint16_t CursorShapeValue(int shape) {
  if (shape < 0 || shape > kPreviousShape) return 0;
  return Display().cursor_shapes[shape];
}

void ShowCursor() { SetCursorShape(pc::InsertState() ? kInsertShape : kNormalShape); }

void ToggleInsert() {
  pc::FlipInsertState();
  ShowCursor();
}

}  // namespace screen
