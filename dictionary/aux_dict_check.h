// Whether bytes held whole are an auxiliary dictionary that reads back as it
// was written: the header block whole, every directory entry 0 or an offset
// into the data area, every chain made of words that decode and ending
// before the file does. What the reader would make of anything else is not
// a dictionary's words.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dictionary {

struct AuxCheck {
  bool ok = true;
  std::string what;  // what was found instead, when not ok
};

AuxCheck CheckAuxDict(std::string_view file);

}  // namespace dictionary
