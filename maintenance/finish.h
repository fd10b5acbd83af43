// The end of a run that got through the merge: files closed, the old
// dictionary kept as the backup, the new one in its place, the report.
#pragma once

namespace maintenance {

void FinishRun();

}  // namespace maintenance
