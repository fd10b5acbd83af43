// The four-entry form of the run: source, target, run mode, change file.
#pragma once

namespace maintenance {

// Draws the form with the defaults and edits it; false when Esc left it.
bool RunEntryForm();

}  // namespace maintenance
