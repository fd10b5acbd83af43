/*
 * Pins down which parts of a text are handed on for spell checking, with a table of cases for each
 * family of syntaxes. Each case is a run of lines scanned in order, the state left by one line
 * going into the next, so constructs that stay open over a line end are covered too. The spans are
 * flattened into one string and compared with the expected one. The last tests cover the choice of
 * syntax from a language name and the cutting of identifiers into words.
 */
#include "lsp/checked_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lsp {
namespace {

// The checked parts of each line, joined by "|", lines by "/"; identifiers
// in brackets.
std::string Checked(Syntax syntax, const std::vector<std::string>& lines) {
  std::string out;
  LineState state;
  for (const std::string& line : lines) {
    std::vector<Span> spans;
    // The state goes round the loop: without it "den --> shown" would be scanned as plain text and
    // "den" would come out.
    state = ScanLine(syntax, state, line, spans);
    for (const Span& s : spans) {
      const std::string part = line.substr(s.begin, s.end - s.begin);
      out += s.identifier ? "[" + part + "]" : part;
      out += "|";
    }
    // Written even when a line gives no spans, so "///after|/" reads as three lines with nothing
    // to check and a fourth with "after".
    out += "/";
  }
  return out;
}

// The tilde case holds a line of backticks: if that line ended the block, the second "~~~~" would
// open a new one and "x" would be lost.
TEST(CheckedSpans, MarkdownLeavesOutCodeLinksUrlsAndTags) {
  struct Case {
    std::vector<std::string> lines;
    std::string checked;
  } cases[] = {
      {{"Some `code here` and ``a ` b`` text"}, "Some | and | text|/"},
      {{"A [link text](http://x.org/pth) and <b>bold</b>"}, "A [link text| and |bold|/"},
      {{"See https://exampel.org/wrng now"}, "See | now|/"},
      {{"```python", "def f(): pass", "```", "after"}, "///after|/"},
      {{"~~~~", "```", "~~~~", "x"}, "///x|/"},
      {{"text <!-- hid", "den --> shown"}, "text |/ shown|/"},
      {{"[ref]: http://x.org/a", "\\*not emphasis"}, "ref|/not emphasis|/"},
  };
  for (const Case& c : cases) EXPECT_EQ(Checked(Syntax::kMarkdown, c.lines), c.checked) << c.lines[0];
}

// The argument of \textbf is text and stays, braces included, while those of \ref and \cite are
// names and go. The "$$" case needs the state to last over three lines.
TEST(CheckedSpans, LatexLeavesOutCommandsNamesCommentsAndMathematics) {
  struct Case {
    std::vector<std::string> lines;
    std::string checked;
  } cases[] = {
      {{"A \\textbf{bold} word"}, "A |{bold} word|/"},
      {{"See \\ref{fig:one} and \\cite{knuth84}."}, "See | and |.|/"},
      {{"Text % a comment"}, "Text |/"},
      {{"Inline $x^2 + y$ math and $$", "\\frac{a}{b}", "$$ after"}, "Inline | math and |// after|/"},
      {{"\\begin{equation}", "E = mc^2", "\\end{equation} done"}, "// done|/"},
      {{"An \\% sign \\( a \\) here"}, "An | sign | here|/"},
  };
  for (const Case& c : cases) EXPECT_EQ(Checked(Syntax::kLatex, c.lines), c.checked) << c.lines[0];
}

// An open string ends with its line, so "next" is an identifier again, unless a backslash ends the
// line, as before "on". In the hash syntax a "#" inside a word starts no comment: a#b gives two
// identifiers.
TEST(CheckedSpans, SourceCodeChecksCommentsAndStringsAndGivesIdentifiersApart) {
  struct Case {
    Syntax syntax;
    std::vector<std::string> lines;
    std::string checked;
  } cases[] = {
      {Syntax::kCLike, {"int x = 1; // a commnt"}, "[int]|[x]| a commnt|/"},
      {Syntax::kCLike, {"/* block", " * goes on */ y"}, " block|/ * goes on |[y]|/"},
      {Syntax::kCLike, {"printf(\"Hello %-5d wrld\\n\", 'a');"}, "[printf]|Hello | wrld|/"},
      {Syntax::kCLike, {"s = \"unterminated", "next"}, "[s]|unterminated|/[next]|/"},
      {Syntax::kCLike, {"s = \"goes \\", "on\";"}, "[s]|goes |/on|/"},
      {Syntax::kScript, {"const t = `a ${name} b", "c`;"}, "[const]|[t]|a | b|/c|/"},
      {Syntax::kPython, {"x = f'{val} ok'  # note", "\"\"\"doc", "string\"\"\""}, "[x]|[f]| ok| note|/doc|/string|/"},
      {Syntax::kHash, {"echo 'it''s' $HOME # here"}, "[echo]|it|s|[HOME]| here|/"},
      {Syntax::kHash, {"url=http://a#b"}, "[url]|[http]|[a]|[b]|/"},
      {Syntax::kLua, {"--[==[ long", "comment ]==] x = [[str]] -- tail"}, " long|/comment |[x]|str| tail|/"},
  };
  for (const Case& c : cases) EXPECT_EQ(Checked(c.syntax, c.lines), c.checked) << c.lines[0];
}

TEST(CheckedSpans, LanguageIdentifiersChooseTheSyntax) {
  EXPECT_EQ(SyntaxOfLanguage("markdown"), Syntax::kMarkdown);
  EXPECT_EQ(SyntaxOfLanguage("latex"), Syntax::kLatex);
  EXPECT_EQ(SyntaxOfLanguage("cpp"), Syntax::kCLike);
  EXPECT_EQ(SyntaxOfLanguage("rust"), Syntax::kCLike);
  EXPECT_EQ(SyntaxOfLanguage("typescript"), Syntax::kScript);
  EXPECT_EQ(SyntaxOfLanguage("python"), Syntax::kPython);
  EXPECT_EQ(SyntaxOfLanguage("sh"), Syntax::kHash);
  EXPECT_EQ(SyntaxOfLanguage("lua"), Syntax::kLua);
  EXPECT_EQ(SyntaxOfLanguage("gitcommit"), Syntax::kGitCommit);
  EXPECT_EQ(SyntaxOfLanguage("no-such-language"), Syntax::kPlain);
  EXPECT_EQ(Checked(Syntax::kGitCommit, {"Fix the thing", "# Please enter"}), "Fix the thing|//");
}

// A run of capitals gives its last one to the lower-case word after it, so "HTTPHeader" splits
// before "Header". In "getX2value" the X stands alone and is too short to be given.
TEST(CheckedSpans, IdentifiersSplitIntoWordsOfThreeLettersOrMore) {
  const auto words = [](std::string_view id) {
    std::string out;
    for (const Span& s : IdentifierWords(id)) out += std::string(id.substr(s.begin, s.end - s.begin)) + " ";
    return out;
  };
  EXPECT_EQ(words("parseHTTPHeader"), "parse HTTP Header ");
  EXPECT_EQ(words("snake_case_name"), "snake case name ");
  EXPECT_EQ(words("getX2value"), "get value ");
  EXPECT_EQ(words("ok"), "");
}

}  // namespace
}  // namespace lsp
