/*
 * Remembers the Ctrl-Break setting at switch-off; EndRun restores it only if one was kept, since a
 * run may end before anything was switched.
 */
#include "install_base/run_end.h"

#include "pc/console.h"
#include "pc/process.h"

namespace installer {
namespace {

bool kept_valid = false;
bool kept_setting = false;

}  // namespace

void SwitchOffBreakChecking() {
  kept_setting = pc::console::BreakChecking();
  kept_valid = true;
  pc::console::SetBreakChecking(false);
}

void EndRun(int code) {
  if (kept_valid) pc::console::SetBreakChecking(kept_setting);
  pc::Exit(code);
}

void ResetRunEnd() { kept_valid = false; }

}  // namespace installer
