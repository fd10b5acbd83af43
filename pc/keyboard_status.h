// The keyboard status byte's insert (bit 7) and Scroll Lock (bit 4) states.
#pragma once

namespace pc {

bool InsertState();
void FlipInsertState();
bool ScrollLockState();
void FlipScrollLockState();

}  // namespace pc
