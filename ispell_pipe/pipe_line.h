// What a line sent to the ispell pipe asks for: a command by its first
// character, text after a caret, or else text as it stands.
#pragma once
#include <cstdint>
#include <string_view>

namespace dictionary_tool {

enum class PipeLineKind : std::uint8_t {
  kText,          // every line that is not a command; `^` first: the text after it
  kAddPersonal,   // *WORD
  kAddLowered,    // &WORD: in lower case
  kAcceptForRun,  // @WORD: this run only
  kSavePersonal,  // #
  kTerse,         // !: no line for a correct word
  kVerbose,       // %
  kModeOn,        // +: TeX mode; nothing changes here
  kModeOff,       // -
  kModeHint,      // ~: the editor names its mode
};

struct PipeLine {
  PipeLineKind kind = PipeLineKind::kText;
  // Text: the text to check; a command: its argument, blanks around it off.
  std::string_view rest;
  // Characters of the line before `rest` (1 after a caret): where the
  // offsets of the words count from.
  std::size_t skipped = 0;
};

PipeLine ClassifyPipeLine(std::string_view line);

// Blanks, tabs and line ends around a command's argument taken off.
std::string_view TrimmedArgument(std::string_view text);

}  // namespace dictionary_tool
