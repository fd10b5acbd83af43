// The run's own files gone at its end, whatever the end: the work files, the
// sorted list and the temporaries of the target, this run's and those an
// earlier run left (a ten-file run's after a one-file run, a killed run's).
// Only files and links under exactly those names are removed, never a folder,
// and never the source or the change file.
#pragma once

namespace maintenance {

// From the openings on, when the names have passed their checks.
void ArmLeftoverRemoval();
// The new dictionary stays under its temporary name, where a message said
// it is.
void KeepNewDictionary();
// Called by every end of the run.
void RemoveLeftovers();

}  // namespace maintenance
