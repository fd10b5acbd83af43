// Any bytes as what an editor sends down the pipe: every line gets an answer
// of the protocol's form (a command none at all), the suggestion search
// survives any word, and the misspelt-word list and the ispell command line
// survive any text, and aspell's as well. The first byte picks the encoding
// named, if any, and whether offsets count bytes: then each misspelt word's
// offset is where it stands in the line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ispell_pipe/aspell_command_line.h"
#include "ispell_pipe/ispell_command_line.h"
#include "ispell_pipe/ispell_session.h"
#include "ispell_pipe/pipe_line.h"
#include "spelling/suggestions.h"

namespace {

using dictionary_change::Encoding;

const dictionary_tool::SuggestionIndex& Index() {
  static const dictionary_tool::SuggestionIndex index(
      std::vector<std::string>{"the", "tea", "hello", "world", "bl\x86\x62\x91r", "s\x9Bt", "don't", "x1"});
  return index;
}

bool AnswerHasItsForm(std::string_view answer) {
  if (answer.size() < 1 || answer.back() != '\n') return false;
  if (answer.rfind("Error: ", 0) == 0) return answer.size() >= 2 && answer.substr(answer.size() - 2) == "\n\n";
  answer.remove_suffix(1);  // the empty line that closes it
  while (!answer.empty()) {
    const std::size_t end = answer.find('\n');
    if (end == std::string_view::npos) return false;
    const char kind = answer.front();
    if (kind != '*' && kind != '&' && kind != '#') return false;
    answer.remove_prefix(end + 1);
  }
  return true;
}

// Each "& WORD N OFFSET:" or "# WORD OFFSET" of the answer names bytes of
// the line that hold WORD.
bool OffsetsPointAtTheWords(std::string_view line, std::string_view answer) {
  while (!answer.empty()) {
    const std::string_view one = answer.substr(0, answer.find('\n'));
    answer.remove_prefix(std::min(answer.size(), one.size() + 1));
    if (one.empty() || (one.front() != '&' && one.front() != '#')) continue;
    const std::size_t word_end = one.find(' ', 2);
    if (word_end == std::string_view::npos) return false;
    const std::string_view word = one.substr(2, word_end - 2);
    std::string_view rest = one.substr(word_end + 1);
    if (one.front() == '&') rest = rest.substr(std::min(rest.size(), rest.find(' ') + 1));
    std::size_t offset = 0;
    for (const char c : rest.substr(0, rest.find(':'))) {
      if (c < '0' || c > '9') return false;
      offset = offset * 10 + static_cast<std::size_t>(c - '0');
    }
    if (offset > line.size() || line.substr(offset, word.size()) != word) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::optional<Encoding> named;
  dictionary_tool::OffsetUnit offsets = dictionary_tool::OffsetUnit::kCharacters;
  if (!input.empty()) {
    const auto first = static_cast<std::uint8_t>(input.front());
    const auto pick = first % 4;
    if (pick == 1) named = Encoding::kUtf8;
    if (pick == 2) named = Encoding::kLatin1;
    if (pick == 3) named = Encoding::kCodePage865;
    if ((first & 4) != 0) offsets = dictionary_tool::OffsetUnit::kBytes;
    input.remove_prefix(1);
  }
  dictionary_tool::PipeDictionary dictionary;
  dictionary.holds = [](std::string_view folded) { return Index().Holds(folded); };
  dictionary.suggest = [](std::string_view word) { return dictionary_tool::SuggestWords(Index(), word); };
  dictionary_tool::PersonalList personal;  // no file: "#" saves nothing to disk
  dictionary_tool::IspellSession session(dictionary, personal, named, offsets);
  std::vector<std::string> arguments;
  std::string answer, list;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    answer.clear();
    session.Answer(line, answer);
    const bool command = dictionary_tool::ClassifyPipeLine(line).kind != dictionary_tool::PipeLineKind::kText;
    if (command ? !answer.empty() : !AnswerHasItsForm(answer)) __builtin_trap();
    if (offsets == dictionary_tool::OffsetUnit::kBytes && !OffsetsPointAtTheWords(line, answer)) __builtin_trap();
    session.ListMisspelt(line, list);
    arguments.emplace_back(line);
  }
  std::string error;
  const auto options = dictionary_tool::ParseIspellCommandLine(arguments, error);
  if (options.has_value() == !error.empty()) __builtin_trap();
  error.clear();
  const auto aspell = dictionary_tool::ParseAspellCommandLine(arguments, error);
  if (aspell.has_value() == !error.empty()) __builtin_trap();
  return 0;
}
