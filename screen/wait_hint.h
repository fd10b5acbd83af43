// The hint of a wait whose message has no prompt of its own, so that the user
// sees what the program waits for.
#pragma once
#include <string_view>

namespace screen {

// Writes " - " and the hint at the cursor, behind the message just written,
// when the rest of the console window's row has room for it; otherwise the
// hint alone at the start of the next row. The cursor stays behind the hint.
void WriteWaitHint(std::string_view hint);

inline constexpr std::string_view kPressEnter = "press Enter";

}  // namespace screen
