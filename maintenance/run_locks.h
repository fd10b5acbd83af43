// How a maintenance run keeps out of another run's way: before it opens or
// creates anything it locks the folder where the new dictionary takes the old
// one's place and the current folder, where its work files and sorted list
// stand, and it holds both to its end, its waits for Enter included. The file
// the new dictionary replaces is locked too, through the descriptor the run
// keeps it open by. A lock another run holds is waited for, the wait shown on
// the message row; a lock still held after it ends the run with
// "IO error 11 on file NAME", the reason on the hint.
#pragma once
#include <string>

#include "pc/file_lock.h"
#include "pc/files.h"

namespace maintenance {

// After the names' checks, before the openings.
void LockRunFolders();
// kExclusive for the file the run replaces, kShared for a file it only reads
// (taken only when the file has more than one link: a run elsewhere rewrites
// such a file in place).
void LockDictionary(pc::File& file, const std::string& name, pc::LockKind kind);

}  // namespace maintenance
