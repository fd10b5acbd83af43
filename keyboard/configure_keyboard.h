// The keyboard configuration run of the installer.
#pragma once

namespace keyboard {

enum class ConfigureMode { kInteractive = 0, kLoad = 1 };

// Interactive: true when the layout was written to the editor executable,
// false when the user quit. Load: reads the layout only; the result means nothing.
bool ConfigureKeyboard(ConfigureMode mode);

}  // namespace keyboard
