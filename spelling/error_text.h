// The words users get for an error the engine hands back: "FILE: why", as
// qvdict's commands, its language server and the Enchant provider say it.
#pragma once
#include <string>

#include "dictionary/engine_error.h"

namespace dictionary_tool {

// A failed read or write gives the system's reason ("unknown error" for
// none); a damaged dictionary "FILE: not a main dictionary" or "FILE:
// damaged at offset N: what".
std::string ErrorText(const dictionary::EngineError& error);

}  // namespace dictionary_tool
