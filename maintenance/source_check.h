// The old dictionary checked whole before the run takes its words from it.
#pragma once
#include "pc/files.h"

namespace maintenance {

// Ends the run before anything is written when the source (open, locked)
// cannot be read or is damaged; the message names the ways to its words.
void RefuseDamagedSource(pc::File& source);

}  // namespace maintenance
