// Rebuilds the indexed help file QV.HLP from the help source QV.TXT.
#pragma once
#include <string>

namespace help {

// Why the help builder cannot open QV.TXT as it opens it (for update, so a
// read-only source counts as missing), or "" when it can.
std::string HelpSourceProblem();

// line_width is the help line width: 60, or 34 after /40.
void BuildIndexedHelp(int line_width);

}  // namespace help
