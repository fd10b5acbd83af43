/*
 * Sorts a line by its first character alone and returns views into it, copying nothing, so the
 * caller's line must outlive the result.
 */
#include "ispell_pipe/pipe_line.h"

namespace dictionary_tool {

std::string_view TrimmedArgument(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t begin = text.find_first_not_of(kBlanks);
  // Nothing but blanks gives an empty argument; past this point the search from the end must find
  // something.
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

PipeLine ClassifyPipeLine(std::string_view line) {
  // Must come first, as front() needs a character.
  if (line.empty()) return {PipeLineKind::kText, line, 0};
  const auto command = [&](PipeLineKind kind) { return PipeLine{kind, TrimmedArgument(line.substr(1)), 1}; };
  switch (line.front()) {
    // Only the caret goes: "^*teh" becomes the text "*teh", with 1 skipped, so "teh" is reported
    // at 2.
    case '^': return {PipeLineKind::kText, line.substr(1), 1};
    case '*': return command(PipeLineKind::kAddPersonal);
    case '&': return command(PipeLineKind::kAddLowered);
    case '@': return command(PipeLineKind::kAcceptForRun);
    case '#': return command(PipeLineKind::kSavePersonal);
    case '!': return command(PipeLineKind::kTerse);
    case '%': return command(PipeLineKind::kVerbose);
    case '+': return command(PipeLineKind::kModeOn);
    case '-': return command(PipeLineKind::kModeOff);
    case '~': return command(PipeLineKind::kModeHint);
    default: return {PipeLineKind::kText, line, 0};
  }
}

}  // namespace dictionary_tool
