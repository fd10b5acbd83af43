// The console's key input: keyboard events from the host, handed to the
// program as BIOS keystroke bytes.
#pragma once

namespace pc::console {

// Forgets buffered keys, a pending scan code and the end of the input.
void ResetKeyInput();

}  // namespace pc::console
