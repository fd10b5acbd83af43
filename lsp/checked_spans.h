// Which parts of a document's lines are spell checked. Prose (plain text,
// Markdown, LaTeX, commit messages, ...) is checked whole but for what is no
// prose in it: Markdown's code, link targets, URLs and HTML tags, LaTeX's
// commands, comments and mathematics. In source code only comments and
// string literals are prose (escapes and format specifiers left out); its
// identifiers are given apart, for a server set to check them.
//
// A line is scanned from the state the line before left (a block comment,
// a fenced block, a string or formula that goes on), so a change re-scans
// only from the first line it touched until the states meet again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lsp {

enum class Syntax {
  kPlain,      // every word
  kMarkdown,   // also rst and org: code, links, URLs, HTML tags left out
  kLatex,      // commands, comments and mathematics left out
  kGitCommit,  // git's comment lines ("#") left out
  kCLike,      // "//" and "/* */" comments; "..." strings; '.' characters
  kScript,     // JavaScript and TypeScript: as kCLike, '...' and `...` strings
  kHash,       // "#" comments, "..." and '...' strings (shell, Ruby, YAML, ...)
  kPython,     // as kHash, with triple-quoted strings
  kLua,        // "--" and "--[[ ]]" comments, strings, [[long strings]]
};

// The syntax of a protocol language identifier ("markdown", "cpp", ...);
// an unknown one is plain text.
Syntax SyntaxOfLanguage(std::string_view language_id);

struct Span {
  std::size_t begin = 0;  // bytes within the line
  std::size_t end = 0;
  bool identifier = false;  // source code outside comments and strings
};

// What goes on from one line to the next.
struct LineState {
  std::uint8_t mode = 0;
  char delimiter = 0;
  std::uint16_t count = 0;
  bool operator==(const LineState&) const = default;
};

// The spans of the line to check, appended to `spans`; the state for the
// next line.
LineState ScanLine(Syntax syntax, LineState state, std::string_view line, std::vector<Span>& spans);

// The parts of an identifier that are words: split at "_", digits and
// camelCase humps ("parseHTTPHeader": parse, HTTP, Header), each of at least
// three letters.
std::vector<Span> IdentifierWords(std::string_view identifier);

}  // namespace lsp
