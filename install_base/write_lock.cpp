/*
 * Takes the folder locks on the first call and keeps them in one static pointer, so later calls
 * return at once. If the wait callback ran, its text is cleared from the row once the wait is
 * over.
 */
#include "install_base/write_lock.h"

#include <memory>

#include "install_base/console_lines.h"
#include "install_base/editor_executable.h"
#include "pc/console.h"
#include "pc/folder_lock.h"
#include "pc/host.h"
#include "screen/wait_hint.h"

namespace installer {
namespace {

std::unique_ptr<pc::FolderLocks> held;

std::string InUse() { return EditorName() + " is in use by another run"; }

}  // namespace

void LockForWriting() {
  if (held) return;
  held = std::make_unique<pc::FolderLocks>();
  const int row = pc::console::WhereY();
  bool waited = false;
  const pc::LockOutcome outcome =
      held->Take({pc::FolderOfFile(EditorName()), pc::FolderOfFile("QV.HLP")}, [&](const std::string&) {
        waited = true;
        // Output begun on this row stays readable: the waiting text starts on a row of its own.
        if (pc::console::WhereX() != 1) pc::console::WriteLine();
        pc::console::Write(InUse());
        screen::WriteWaitHint("waiting");
        pc::PresentNow();
      });
  if (outcome == pc::LockOutcome::kHeld) FatalError(InUse());
  if (waited) {
    const int now = pc::console::WhereY();
    ClearLineFrom(1, now, pc::console::TextAttr());
    pc::console::GoTo(1, now == row ? row : now);
  }
  if (!held->Unlocked().empty()) pc::console::WriteLine(held->Unlocked().front() + " cannot be locked: written without the lock");
  // This check must follow the lock: made earlier, another run could still write between check and
  // lock.
  if (!ExecutableUnchanged()) FatalError(EditorName() + " was changed by another run");
}

void ResetWriteLock() { held.reset(); }

}  // namespace installer
