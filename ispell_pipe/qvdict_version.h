// The version qvdict tells: on its own command line and in the pipe's banner.
#pragma once

namespace dictionary_tool {

inline constexpr const char* kQvdictVersion = "3.0";

}  // namespace dictionary_tool
