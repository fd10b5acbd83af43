#include "screen/wait_hint.h"

#include <string>

#include "pc/console.h"

namespace screen {

void WriteWaitHint(std::string_view hint) {
  const pc::console::Rect window = pc::console::Window();
  const int width = window.right - window.left + 1;
  const int column = pc::console::WhereX();
  const std::string behind = " - " + std::string(hint);
  // The last cell is kept free: writing it would move the cursor on a row.
  if (column > 1 && column + static_cast<int>(behind.size()) <= width) {
    pc::console::Write(behind);
    return;
  }
  if (column > 1) pc::console::WriteLine();
  pc::console::Write(hint);
}

}  // namespace screen
