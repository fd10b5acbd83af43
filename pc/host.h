// The outside world the machine runs in: a terminal, a pipe, or a test's script.
// Only pc/ implements it; everything above sees video memory, keys and files.
#pragma once
#include "pc/keystroke.h"

namespace pc {

class Host {
 public:
  virtual ~Host() = default;
  // The next keyboard event, waiting at most timeout_ms (negative: no limit).
  virtual KeyEvent NextEvent(int timeout_ms) = 0;
  // Shows video memory, the BIOS cursor and its shape as they stand now.
  virtual void Present() = 0;
  virtual void Beep() = 0;
  // The program ends: show the final screen (or print it) and give the
  // terminal back its own modes. Called once, from Exit().
  virtual void Finish() = 0;
};

// The host the machine uses; a do-nothing host until one is set.
void SetHost(Host* host);
Host& CurrentHost();

// Asks the host to draw, at most every few tens of milliseconds; console
// output calls it so a run that updates a counter often costs almost nothing.
void PresentSoon();
// Draws now (before every wait for a key).
void PresentNow();

}  // namespace pc
