// The whole maintenance run: start-up, form, checks and openings, the
// external sort, the merge and the finish. Does not return.
#pragma once

namespace maintenance {

[[noreturn]] void RunMaintenance();

}  // namespace maintenance
