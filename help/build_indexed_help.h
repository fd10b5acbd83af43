// Rebuilds the indexed help file QV.HLP from the help source QV.TXT.
#pragma once

namespace help {

// line_width is the help line width: 60, or 34 after /40.
void BuildIndexedHelp(int line_width);

}  // namespace help
