// qvdict under the command line of ispell, by which editors find and start
// a spelling checker: -v/-vv (the banner), -a (the pipe), -l (the misspelt
// words of a text), -d DICT, -p FILE, -i ENC / --encoding=ENC, and the
// flags of ispell that change nothing here, accepted and let be.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary_change/text_encoding.h"
#include "ispell_pipe/character_offsets.h"
#include "spelling/dictionary_search.h"

namespace dictionary_tool {

struct IspellOptions {
  enum class Mode { kPipe, kList, kVersion, kHelp };
  Mode mode = Mode::kPipe;
  std::string dictionary;  // -d as given; empty: none
  std::string personal;    // -p; empty: the default list
  std::optional<dictionary_change::Encoding> encoding;
  std::string language;  // aspell's -l: a language's name or tag; empty: none
  OffsetUnit offsets = OffsetUnit::kCharacters;
};

// True when the first argument is one of ispell's, not a qvdict command or
// --help/--version.
bool IsIspellCommandLine(const std::vector<std::string>& arguments);

// The arguments after the program's name; an empty result and `error` set
// when they cannot be taken.
std::optional<IspellOptions> ParseIspellCommandLine(const std::vector<std::string>& arguments, std::string& error);

}  // namespace dictionary_tool
