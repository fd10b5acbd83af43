// Completion and checks of the names, then the openings of the change file,
// the source and the target. Every refusal ends the run.
#pragma once

namespace maintenance {

void CheckNames();
void OpenFiles();

}  // namespace maintenance
