/*
 * Finds the parts of a line that are worth spell checking, with a hand-written scanner for each
 * family of syntaxes. ScanLine picks the scanner, which takes the state the line before left,
 * appends its spans from left to right and returns the state for the next line, so lines must be
 * fed in order. The prose scanners and StringBody keep a mark where pending prose starts, behind
 * the reading position: when something that is no prose turns up, the text before it is added and
 * both jump past it. That state is the only memory between calls.
 */
#include "lsp/checked_spans.h"

#include <array>
#include <cctype>
#include <string>

namespace lsp {
namespace {

// The values go into LineState::mode. kNormal has to stay 0, since a default LineState, written {}
// below, stands for being outside every construct.
enum Mode : std::uint8_t {
  kNormal = 0,
  kBlockComment,  // C's /* */ (delimiter '*'), Lua's --[[ ]] (delimiter '[', count the level)
  kString,        // delimiter the quote; count 3 for a triple quote
  kFence,         // Markdown: delimiter '`' or '~', count the fence's length
  kHtmlComment,   // Markdown: <!-- -->
  kMath,          // LaTeX: delimiter '$' (count 1 or 2), '[' for \[ \], '(' for \( \)
  kMathEnvironment,  // LaTeX: count the environment in kMathEnvironments
  kLongString,    // Lua: [[ ]], count the level
};

// A LineState holds an index into this array, from which ScanLatex rebuilds the closing command.
// "verbatim" and "lstlisting" are no formulas, but their content is left out in the same way.
constexpr std::array<std::string_view, 14> kMathEnvironments = {
    "equation", "equation*", "align", "align*", "gather", "gather*", "multline",
    "multline*", "eqnarray", "eqnarray*", "math", "displaymath", "verbatim", "lstlisting"};

// LaTeX commands whose first braced argument is a name, not prose.
constexpr std::array<std::string_view, 30> kNameArguments = {
    "ref",        "eqref",     "pageref",    "autoref",  "cref",     "Cref",       "label",
    "cite",       "citep",     "citet",      "citealp",  "nocite",   "usepackage", "RequirePackage",
    "documentclass", "begin",  "end",        "input",    "include",  "includegraphics",
    "url",        "href",      "bibliography", "bibliographystyle", "newcommand", "renewcommand",
    "newenvironment", "setlength", "pagestyle", "thispagestyle"};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up belong to UTF-8 sequences; counting them in keeps a name with accented
// letters in one piece.
bool IsIdentifierChar(char c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Near the end of the line substr gives a shorter piece, which then differs from what, so callers
// need no length check. The position itself must not be past the end, or substr throws.
bool At(std::string_view line, std::size_t at, std::string_view what) { return line.substr(at, what.size()) == what; }

// Empty spans are dropped here, so callers can add their pending prose without testing whether
// there is some.
void Add(std::vector<Span>& spans, std::size_t begin, std::size_t end, bool identifier = false) {
  if (begin < end) spans.push_back({begin, end, identifier});
}

// Where a URL or mail link that starts here ends, or `at` when none starts.
std::size_t UrlEnd(std::string_view line, std::size_t at) {
  static constexpr std::array<std::string_view, 6> kStarts = {"https://", "http://", "ftp://", "file://", "mailto:",
                                                              "www."};
  if (at > 0 && IsIdentifierChar(line[at - 1])) return at;
  for (const std::string_view s : kStarts) {
    if (line.size() - at <= s.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < s.size() && same; ++i)
      same = static_cast<char>(line[at + i] | (IsAsciiLetter(line[at + i]) ? 0x20 : 0)) == s[i];
    if (!same) continue;
    std::size_t end = at + s.size();
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '>' && line[end] != ')' && line[end] != ']' &&
           line[end] != '"' && line[end] != '\'')
      ++end;
    return end;
  }
  return at;
}

// A format specifier of printf's kind that starts at `at` ("%s", "%-10.3f",
// "%%"): where it ends, or `at`.
std::size_t PercentSpecifierEnd(std::string_view line, std::size_t at) {
  // The parts are read in printf's fixed order: flags, width and precision, length, conversion. In
  // "%-10.3f" these are "-", "10.3", nothing and "f", seven bytes with the percent sign.
  std::size_t i = at + 1;
  while (i < line.size() && (line[i] == '-' || line[i] == '+' || line[i] == ' ' || line[i] == '#' || line[i] == '0'))
    ++i;
  while (i < line.size() && (IsDigit(line[i]) || line[i] == '.' || line[i] == '*')) ++i;
  while (i < line.size() && (line[i] == 'l' || line[i] == 'h' || line[i] == 'z' || line[i] == 'j' || line[i] == 't' ||
                             line[i] == 'L' || line[i] == 'q'))
    ++i;
  static constexpr std::string_view kConversions = "diouxXeEfFgGaAcspn%";
  // A percent sign that ends the line, or has no conversion letter after those parts, as in
  // "50%,", is no specifier and stays in the prose.
  if (i < line.size() && kConversions.find(line[i]) != std::string_view::npos) return i + 1;
  return at;
}

// A replacement field ("{}", "{0}", "{name:>10}", "${value}"): where it
// ends, or `at`. One holding a blank is taken for prose in braces.
std::size_t BraceFieldEnd(std::string_view line, std::size_t at) {
  // The search gives up at a second opening brace and 64 bytes on. In "{a{b}}" the outer brace
  // therefore yields nothing, and the caller, moving on byte by byte, finds "{b}".
  std::size_t i = at + 1;
  while (i < line.size() && line[i] != '}' && !IsBlank(line[i]) && line[i] != '{' && i - at < 64) ++i;
  return i < line.size() && line[i] == '}' ? i + 1 : at;
}

// The inside of a string literal from `at`: its prose added without escapes
// and format fields; where the literal ends just past its closing quote, or
// npos when it goes on past the line.
std::size_t StringBody(std::string_view line, std::size_t at, char quote, std::uint16_t quotes, bool escapes,
                       std::vector<Span>& spans) {
  // In "Saved %d files\n" with its quotes, from offset 1: "Saved " is added as [1, 7), "%d" is
  // skipped, " files" is added as [9, 15), the escape is skipped, and the quote at 17 gives 18 as
  // the result.
  std::size_t prose = at;
  std::size_t i = at;
  while (i < line.size()) {
    const char c = line[i];
    // For a triple quote a single or double quote character inside the string is ordinary text;
    // three in a row are needed.
    if (c == quote && (quotes == 1 || At(line, i, std::string(quotes, quote)))) {
      Add(spans, prose, i);
      return i + quotes;
    }
    std::size_t skip_to = i;
    if (escapes && c == '\\') {
      skip_to = i + 2;
      if (i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'u' || line[i + 1] == 'U')) {
        while (skip_to < line.size() && (std::isxdigit(static_cast<unsigned char>(line[skip_to])) ||
                                         line[skip_to] == '{' || line[skip_to] == '}'))
          ++skip_to;
      }
    } else if (c == '%') {
      skip_to = PercentSpecifierEnd(line, i);
    } else if (c == '{' || (c == '$' && i + 1 < line.size() && line[i + 1] == '{')) {
      // The field is looked for from the brace. When "${" opens no field, the brace's own position
      // comes back, so just the dollar sign is skipped.
      skip_to = BraceFieldEnd(line, c == '$' ? i + 1 : i);
    } else {
      skip_to = UrlEnd(line, i);
    }
    if (skip_to > i) {
      Add(spans, prose, i);
      // An escape at the very end of the line points one byte past it, hence the limit.
      i = prose = std::min(skip_to, line.size());
      continue;
    }
    ++i;
  }
  // A string that goes on past the line (after a line-end escape, or of a
  // kind that may hold line ends).
  Add(spans, prose, line.size() - (escapes && !line.empty() && line.back() == '\\' ? 1 : 0));
  return std::string_view::npos;
}

// Prose between `from` and `to` with URLs left out.
void AddProse(std::string_view line, std::size_t from, std::size_t to, std::vector<Span>& spans) {
  std::size_t prose = from;
  for (std::size_t i = from; i < to;) {
    const std::size_t end = UrlEnd(line, i);
    if (end > i) {
      Add(spans, prose, i);
      i = prose = std::min(end, to);
    } else {
      ++i;
    }
  }
  Add(spans, prose, to);
}

// Plain text has no constructs that span lines, so the state passes through unchanged.
LineState ScanPlain(LineState state, std::string_view line, std::vector<Span>& spans) {
  AddProse(line, 0, line.size(), spans);
  return state;
}

LineState ScanMarkdown(LineState state, std::string_view line, std::vector<Span>& spans) {
  std::size_t indent = 0;
  while (indent < line.size() && line[indent] == ' ') ++indent;
  // A fence is closed by a run of its own character at least as long as the opening one, with only
  // blanks after it. A block opened with four backticks thus may show a line of three. Lines
  // inside it add no spans.
  if (state.mode == kFence) {
    std::size_t n = 0;
    while (indent + n < line.size() && line[indent + n] == state.delimiter) ++n;
    if (indent <= 3 && n >= state.count && line.find_first_not_of(" \t", indent + n) == std::string_view::npos)
      return {};
    return state;
  }
  if (state.mode == kNormal && indent <= 3 && indent < line.size() && (line[indent] == '`' || line[indent] == '~')) {
    std::size_t n = 0;
    while (indent + n < line.size() && line[indent + n] == line[indent]) ++n;
    // Two characters, as in "~~old~~", open no fence and are read as text below. Whatever follows
    // a real fence on its line is left out.
    if (n >= 3) return {kFence, line[indent], static_cast<std::uint16_t>(n)};
  }
  // A link reference definition: "[label]: target".
  if (state.mode == kNormal && indent <= 3 && indent < line.size() && line[indent] == '[') {
    const std::size_t close = line.find("]:", indent);
    if (close != std::string_view::npos) {
      // The label is prose, the target after the colon is not.
      AddProse(line, indent + 1, close, spans);
      return state;
    }
  }
  std::size_t prose = 0;
  std::size_t i = 0;
  if (state.mode == kHtmlComment) {
    const std::size_t end = line.find("-->");
    // While the comment stays open the whole line is left out; once it closes, reading goes on
    // after the three bytes of "-->".
    if (end == std::string_view::npos) return state;
    i = prose = end + 3;
    state = {};
  }
  while (i < line.size()) {
    const char c = line[i];
    std::size_t skip_to = i;
    if (c == '\\' && i + 1 < line.size()) {
      // The escaped character is skipped with its backslash, so an escaped backtick opens no code.
      skip_to = i + 2;
    } else if (c == '`') {
      std::size_t n = 0;
      while (i + n < line.size() && line[i + n] == '`') ++n;
      const std::size_t close = line.find(std::string(n, '`'), i + n);
      // Code is closed by as many backticks as opened it. Without a closing run on this line only
      // the opening one is skipped, and the text after it stays prose.
      skip_to = close == std::string_view::npos ? i + n : close + n;
    } else if (At(line, i, "<!--")) {
      const std::size_t end = line.find("-->", i + 4);
      if (end == std::string_view::npos) {
        // The prose before the comment has to be added now, because this return passes by the
        // final AddProse.
        AddProse(line, prose, i, spans);
        return {kHtmlComment, 0, 0};
      }
      skip_to = end + 3;
    } else if (c == '<' && i + 1 < line.size() && (IsAsciiLetter(line[i + 1]) || line[i + 1] == '/')) {
      // A letter or slash after "<" is required, so "a < b" is no tag. A link in angle brackets is
      // skipped in the same way.
      const std::size_t end = line.find('>', i);
      if (end != std::string_view::npos) skip_to = end + 1;
    } else if (c == ']' && i + 1 < line.size() && line[i + 1] == '(') {
      const std::size_t end = line.find(')', i + 2);
      // Only the target is skipped: "[guide](a.md)" leaves "[guide" as prose. A target not closed
      // on this line takes the rest of it.
      skip_to = end == std::string_view::npos ? line.size() : end + 1;
    } else {
      skip_to = UrlEnd(line, i);
    }
    if (skip_to > i) {
      AddProse(line, prose, i, spans);
      i = prose = std::min(skip_to, line.size());
      continue;
    }
    ++i;
  }
  AddProse(line, prose, line.size(), spans);
  return state;
}

// The braced argument that starts at `at` (after blanks): where it ends.
std::size_t BracedEnd(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  // With no brace here nothing but blanks is skipped, and the text that follows stays prose.
  if (at >= line.size() || line[at] != '{') return at;
  int depth = 0;
  for (std::size_t i = at; i < line.size(); ++i) {
    // An escaped brace does not change the depth, while nested pairs do: in "{a{b}c}" the end is
    // after the last brace.
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '{') {
      ++depth;
    } else if (line[i] == '}' && --depth == 0) {
      return i + 1;
    }
  }
  // An argument not closed on this line takes the rest of it.
  return line.size();
}

LineState ScanLatex(LineState state, std::string_view line, std::vector<Span>& spans) {
  std::size_t prose = 0;
  std::size_t i = 0;
  // Each thing left out goes through here: the prose before it is added, then reading and the next
  // prose start together at to.
  const auto leave = [&](std::size_t to) {
    AddProse(line, prose, i, spans);
    i = prose = std::min(to, line.size());
  };
  while (i < line.size()) {
    // This also handles a formula carried over from the line before. Nothing is added while it
    // lasts, since the prose before it was added when it opened.
    if (state.mode == kMath || state.mode == kMathEnvironment) {
      std::size_t end = std::string_view::npos;
      if (state.mode == kMathEnvironment) {
        // For index 2 this gives "\end{align}", so other environments nested inside do not end
        // this one.
        const std::string close = "\\end{" + std::string(kMathEnvironments[state.count]) + "}";
        end = line.find(close, i);
        if (end != std::string_view::npos) end += close.size();
      } else {
        const std::string close = state.delimiter == '$' ? std::string(state.count, '$')
                                  : state.delimiter == '[' ? "\\]"
                                                           : "\\)";
        for (std::size_t j = i; j < line.size(); ++j) {
          // In a dollar formula "\$" must not count as the end. The other two closers begin with a
          // backslash themselves, so there it must not be skipped.
          if (line[j] == '\\' && close[0] == '$') {
            ++j;
            continue;
          }
          if (At(line, j, close)) {
            end = j + close.size();
            break;
          }
        }
      }
      if (end == std::string_view::npos) return state;
      i = prose = end;
      state = {};
      continue;
    }
    const char c = line[i];
    // An escaped percent sign never gets here, because the backslash branch takes both of its
    // bytes.
    if (c == '%') {
      leave(line.size());
      break;
    }
    if (c == '$') {
      // The number of dollars is kept in the state, so that "$$" is closed by two and not by one.
      const std::uint16_t n = At(line, i, "$$") ? 2 : 1;
      leave(i + n);
      state = {kMath, '$', n};
      continue;
    }
    if (c == '\\' && i + 1 < line.size()) {
      const char next = line[i + 1];
      if (next == '[' || next == '(') {
        leave(i + 2);
        state = {kMath, next, 0};
        continue;
      }
      // Commands such as "\%" or "\\" are one character long and have no argument to look for.
      if (!IsAsciiLetter(next)) {
        leave(i + 2);
        continue;
      }
      std::size_t end = i + 1;
      while (end < line.size() && IsAsciiLetter(line[end])) ++end;
      const std::string_view name = line.substr(i + 1, end - i - 1);
      bool names = false;
      for (const std::string_view n : kNameArguments) names = names || n == name;
      if (name == "begin") {
        const std::size_t arg_end = BracedEnd(line, end);
        const std::size_t open = line.find('{', end);
        if (open != std::string_view::npos && open < arg_end) {
          // For "\begin{align}" end and open are 6 and arg_end is 13, so five bytes from 7 are
          // taken: "align".
          const std::string_view env = line.substr(open + 1, arg_end - open - 2);
          for (std::size_t k = 0; k < kMathEnvironments.size(); ++k) {
            if (kMathEnvironments[k] == env) {
              leave(arg_end);
              state = {kMathEnvironment, 0, static_cast<std::uint16_t>(k)};
              break;
            }
          }
          // The state was not a formula before the loop, so this is true only when a name matched.
          // Other environments, such as "itemize", go on below, where the name is skipped but the
          // content is read as prose.
          if (state.mode == kMathEnvironment) continue;
        }
      }
      // For "\section{Intro}" only the command goes and "{Intro}" stays prose; for "\label{fig}"
      // the argument goes with it.
      leave(names ? BracedEnd(line, end) : end);
      continue;
    }
    ++i;
  }
  AddProse(line, prose, std::min(i, line.size()), spans);
  return state;
}

struct SourceRules {
  bool c_comments = false;     // "//" and "/* */"
  bool hash_comments = false;  // "#"
  bool lua_comments = false;   // "--", "--[[ ]]"
  bool single_quote_strings = false;
  bool backtick_strings = false;  // JavaScript's template strings
  bool triple_quotes = false;
  bool lua_long_strings = false;
};

// Double-quoted strings have no switch, since ScanSource reads them in every source syntax.
// ScanLine sends it none of the prose syntaxes.
SourceRules RulesOf(Syntax syntax) {
  SourceRules r;
  switch (syntax) {
    case Syntax::kCLike: r.c_comments = true; break;
    case Syntax::kScript: r.c_comments = r.single_quote_strings = r.backtick_strings = true; break;
    case Syntax::kHash: r.hash_comments = r.single_quote_strings = true; break;
    case Syntax::kPython: r.hash_comments = r.single_quote_strings = r.triple_quotes = true; break;
    case Syntax::kLua: r.lua_comments = r.single_quote_strings = r.lua_long_strings = true; break;
    default: break;
  }
  return r;
}

// Lua's "[==[": its level, or -1.
int LongBracketLevel(std::string_view line, std::size_t at) {
  // The level is the number of equals signs: 0 for "[[", 2 for "[==[". An index such as "[1]"
  // gives -1.
  if (at >= line.size() || line[at] != '[') return -1;
  std::size_t i = at + 1;
  while (i < line.size() && line[i] == '=') ++i;
  return i < line.size() && line[i] == '[' ? static_cast<int>(i - at - 1) : -1;
}

LineState ScanSource(Syntax syntax, LineState state, std::string_view line, std::vector<Span>& spans) {
  const SourceRules rules = RulesOf(syntax);
  std::size_t i = 0;
  // A string still open at the end of the line needs one more round, even on an empty line,
  // because the string branch decides whether it goes on to the next one.
  while (i < line.size() || state.mode == kString) {
    if (state.mode == kBlockComment || state.mode == kLongString) {
      // The delimiter tells C comments from Lua's brackets, whose closer must have the same level:
      // "[==[" ends at "]==]" and not at "]]".
      const std::string close = state.delimiter == '*' ? std::string("*/") : "]" + std::string(state.count, '=') + "]";
      const std::size_t end = line.find(close, i);
      const bool comment = state.mode == kBlockComment;
      if (end == std::string_view::npos) {
        if (comment) AddProse(line, i, line.size(), spans);
        else StringBody(line.substr(0, line.size()), i, '\0', 1, false, spans);
        return state;
      }
      if (comment) AddProse(line, i, end, spans);
      else StringBody(line.substr(0, end), i, '\0', 1, false, spans);
      i = end + close.size();
      state = {};
      continue;
    }
    if (state.mode == kString) {
      // In a kHash single-quoted string a backslash is plain text and does not hide the closing
      // quote.
      const bool escapes = !(syntax == Syntax::kHash && state.delimiter == '\'');
      const std::size_t end = StringBody(line, i, state.delimiter, state.count, escapes, spans);
      if (end == std::string_view::npos) {
        // Only strings that may hold line ends, or are continued by a
        // line-end escape, go on to the next line.
        const bool goes_on = state.count == 3 || state.delimiter == '`' || syntax == Syntax::kHash ||
                             (escapes && !line.empty() && line.back() == '\\');
        // Any other string left open ends with its line, so one stray quote does not turn the rest
        // of the file into a string.
        return goes_on ? state : LineState{};
      }
      i = end;
      state = {};
      continue;
    }
    const char c = line[i];
    const std::string_view rest = line.substr(i);
    // Outside Python a "#" opens a comment only at the line's start or after a blank, so the one
    // in "a#b" or "${#a}" does not.
    if ((rules.c_comments && rest.substr(0, 2) == "//") ||
        (rules.hash_comments && c == '#' && (syntax == Syntax::kPython || i == 0 || IsBlank(line[i - 1])))) {
      AddProse(line, i + (c == '#' ? 1 : 2), line.size(), spans);
      return state;
    }
    if (rules.c_comments && rest.substr(0, 2) == "/*") {
      state = {kBlockComment, '*', 0};
      i += 2;
      continue;
    }
    if (rules.lua_comments && rest.substr(0, 2) == "--") {
      const int level = LongBracketLevel(line, i + 2);
      if (level >= 0) {
        state = {kBlockComment, '[', static_cast<std::uint16_t>(level)};
        // Skips the dashes and the whole bracket: for "--[==[" that is 2 + 2 + 2, six bytes.
        i += 2 + static_cast<std::size_t>(level) + 2;
        continue;
      }
      AddProse(line, i + 2, line.size(), spans);
      return state;
    }
    if (rules.lua_long_strings && LongBracketLevel(line, i) >= 0) {
      const int level = LongBracketLevel(line, i);
      state = {kLongString, '[', static_cast<std::uint16_t>(level)};
      i += static_cast<std::size_t>(level) + 2;
      continue;
    }
    if (c == '"' || (c == '\'' && rules.single_quote_strings) || (c == '`' && rules.backtick_strings)) {
      std::uint16_t quotes = 1;
      // Three quotes are tested for first; otherwise the first two would pass as an empty string.
      if (rules.triple_quotes && At(line, i, std::string(3, c))) quotes = 3;
      state = {kString, c, quotes};
      i += quotes;
      continue;
    }
    if (c == '\'') {
      // A character literal ('a', '\n'), or in Rust a lifetime: passed over.
      const std::size_t end = line.find('\'', i + 1);
      // With no second quote within ten bytes only this one is passed, and what follows is read as
      // code.
      i = end != std::string_view::npos && end - i <= 10 ? end + 1 : i + 1;
      continue;
    }
    if (IsAsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      std::size_t end = i;
      while (end < line.size() && IsIdentifierChar(line[end])) ++end;
      // The name is given whole and marked, so the caller can drop it or cut it up with
      // IdentifierWords.
      Add(spans, i, end, true);
      i = end;
      continue;
    }
    // Letters joined to a number, as in "0xFF" or "10ms", are passed with it and do not become an
    // identifier.
    if (IsDigit(c)) {
      while (i < line.size() && IsIdentifierChar(line[i])) ++i;
      continue;
    }
    ++i;
  }
  return state;
}

}  // namespace

// The match is exact and case-sensitive, so "Python" with a capital ends up as plain text.
Syntax SyntaxOfLanguage(std::string_view id) {
  static constexpr std::array<std::string_view, 5> kMarkdown = {"markdown", "rst", "restructuredtext", "org",
                                                                "asciidoc"};
  static constexpr std::array<std::string_view, 4> kLatex = {"tex", "latex", "plaintex", "context"};
  static constexpr std::array<std::string_view, 24> kCLike = {
      "c",    "cpp",   "cuda-cpp", "objective-c", "objective-cpp", "java",  "csharp", "go",
      "rust", "swift", "kotlin",   "scala",       "dart",          "php",   "groovy", "zig",
      "d",    "glsl",  "hlsl",     "proto",       "proto3",        "jsonc", "css",    "scss"};
  static constexpr std::array<std::string_view, 6> kScript = {"javascript", "typescript", "javascriptreact",
                                                              "typescriptreact", "vue", "svelte"};
  static constexpr std::array<std::string_view, 15> kHash = {
      "shellscript", "sh",   "bash", "zsh",   "fish",   "ruby",       "perl",      "yaml",
      "toml",        "make", "makefile", "cmake", "r", "elixir", "dockerfile"};
  for (const auto v : kMarkdown) if (id == v) return Syntax::kMarkdown;
  for (const auto v : kLatex) if (id == v) return Syntax::kLatex;
  for (const auto v : kCLike) if (id == v) return Syntax::kCLike;
  for (const auto v : kScript) if (id == v) return Syntax::kScript;
  for (const auto v : kHash) if (id == v) return Syntax::kHash;
  if (id == "python") return Syntax::kPython;
  if (id == "lua") return Syntax::kLua;
  if (id == "gitcommit" || id == "git-commit") return Syntax::kGitCommit;
  return Syntax::kPlain;
}

LineState ScanLine(Syntax syntax, LineState state, std::string_view line, std::vector<Span>& spans) {
  switch (syntax) {
    case Syntax::kPlain: return ScanPlain(state, line, spans);
    case Syntax::kMarkdown: return ScanMarkdown(state, line, spans);
    case Syntax::kLatex: return ScanLatex(state, line, spans);
    case Syntax::kGitCommit:
      // Only a "#" in the first column marks git's comment; an indented one is text.
      if (!line.empty() && line[0] == '#') return state;
      return ScanPlain(state, line, spans);
    default: return ScanSource(syntax, state, line, spans);
  }
}

// The spans count from the start of id, so a caller has to add the identifier's own offset in the
// line.
std::vector<Span> IdentifierWords(std::string_view id) {
  std::vector<Span> words;
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  // Bytes of UTF-8 sequences count as small letters, so they do not split a word, and a capital
  // after them starts a new one.
  const auto lower = [](char c) { return (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80; };
  std::size_t start = 0;
  const auto end_word = [&](std::size_t end) {
    // Pieces under three bytes, such as "id" or "to", are dropped.
    if (end >= start + 3) words.push_back({start, end, false});
  };
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    if (!IsAsciiLetter(c) && !lower(c)) {
      end_word(i);
      start = i + 1;
      continue;
    }
    // The first byte of a word starts no hump; the test also keeps id[i - 1] within the
    // identifier.
    if (i > start && upper(c)) {
      // "parseHTTP|Header": a capital after a small letter starts a word,
      // and so does the last capital of a run before a small letter.
      const bool after_small = lower(id[i - 1]);
      // In "parseHTTPHeader" the H at 5 follows a small letter and ends [0, 5); the H at 9 follows
      // a capital and precedes "e", ending [5, 9); the rest is [9, 15).
      const bool run_ends = upper(id[i - 1]) && i + 1 < id.size() && lower(id[i + 1]);
      if (after_small || run_ends) {
        end_word(i);
        start = i;
      }
    }
  }
  end_word(id.size());
  return words;
}

}  // namespace lsp
