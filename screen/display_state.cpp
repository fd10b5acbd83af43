/*
 * Holds the one display state of the run, which Display gives out for reading and MutableDisplay
 * for changing, and which decides whether Beep sounds.
 */
#include "screen/display_state.h"

#include "pc/console.h"

namespace screen {
namespace {
DisplayState state;
}  // namespace

const DisplayState& Display() { return state; }
DisplayState& MutableDisplay() { return state; }

void ResetDisplayState() { state = DisplayState{}; }

void SetSoundSwitch(bool on) { state.sound_switch = on; }

void Beep() {
  if (state.sound_switch) pc::console::Write("\x07");
}

}  // namespace screen
