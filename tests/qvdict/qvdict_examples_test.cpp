// Every example of qvdict's output in the README and the manual page is
// what the program prints: the examples are read from the documents
// themselves, so that a change of the output fails here until the documents
// say the same. The dictionary of the examples is made from Debian's
// wamerican-huge (scripts/ensure-deps.sh installs it), under the folder the
// README names, /home/me/qv.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;

constexpr char kWordList[] = "/usr/share/dict/american-english-huge";
constexpr char kReadmeFolder[] = "/home/me/qv";

std::string Document(const std::string& relative) {
  std::ifstream in(pc::testing::SourcePath(relative), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A shell command of an example and the lines it prints; a line "..."
// (indented or not) stands for any lines.
struct Transcript {
  std::string command;
  std::vector<std::string> output;
};

// The README's examples: in an indented block, "$ COMMAND" and the lines
// under it up to the next command or the end of the block.
std::vector<Transcript> ReadmeTranscripts(const std::string& readme) {
  std::vector<Transcript> found;
  bool open = false;
  for (const std::string& line : LinesOf(readme)) {
    if (line.rfind("    $ ", 0) == 0) {
      found.push_back({line.substr(6), {}});
      open = true;
    } else if (open && line.rfind("    ", 0) == 0) {
      found.back().output.push_back(line.substr(4));
    } else {
      open = false;
    }
  }
  return found;
}

bool Matches(const std::vector<std::string>& expected, const std::vector<std::string>& got) {
  std::size_t e = 0, g = 0;
  while (e < expected.size()) {
    if (expected[e].find_first_not_of(' ') == expected[e].find("...") && expected[e].ends_with("...")) {
      // The lines after the elision are found further on.
      ++e;
      if (e == expected.size()) return true;
      while (g < got.size() && got[g] != expected[e]) ++g;
      if (g == got.size()) return false;
      continue;
    }
    if (g == got.size() || got[g] != expected[e]) return false;
    ++e, ++g;
  }
  return g == got.size();
}

// "WORD: s1, s2, ..." quoted in the text (in backquotes in the README, in
// double quotes in the manual page, whose lines are joined first): what
// suggest prints for WORD begins so, or, for "found" and "not found", what
// lookup prints. "WORD" itself stands for any word.
std::vector<std::string> QuotedAnswers(const std::string& text, char quote) {
  std::string flat;
  for (const std::string& line : LinesOf(text)) {
    if (quote == '"' && line.rfind('.', 0) == 0) continue;  // a request of the page
    flat += line + " ";
  }
  const std::regex answer(std::string(1, quote) + "([^ :" + quote + "]+: [a-z]+(?: [a-z]+)?(?:, [A-Za-z]+)*)" + quote);
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(flat.begin(), flat.end(), answer); it != std::sregex_iterator(); ++it)
    // lookup --why's "WORD: stored" is of the Norwegian example, which the
    // transcripts run.
    if ((*it)[1].str().rfind("WORD:", 0) != 0 && !(*it)[1].str().ends_with(": stored"))
      found.push_back((*it)[1].str());
  return found;
}

RunResult Shell(const ScratchDir& dir, const std::string& command) {
  pc::testing::RunSpec run;
  // As in a user's shell: a reader that stops early (head) ends the writer
  // by SIGPIPE.
  run.program = "/usr/bin/env";
  run.arguments = {"--default-signal=PIPE", "/bin/bash", "-c", command};
  run.working_directory = dir.path();
  const std::string bin = std::filesystem::path(pc::testing::ProgramPath("qvdict")).parent_path().string();
  const char* path = std::getenv("PATH");
  run.environment = {{"PATH", bin + ":" + (path != nullptr ? path : "/usr/bin:/bin")}, {"LC_ALL", "C.UTF-8"}};
  run.timeout_seconds = 120;
  return pc::testing::RunProgram(run);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

TEST(QvdictExamplesTest, TheReadmesTranscriptsAreWhatTheProgramPrints) {
  ASSERT_TRUE(std::filesystem::exists(kWordList)) << kWordList << ": run scripts/ensure-deps.sh (wamerican-huge)";
  const std::vector<Transcript> examples = ReadmeTranscripts(Document("README.md"));
  ASSERT_FALSE(examples.empty());
  ScratchDir dir;  // the README's /home/me/qv; the examples run in turn
  for (const Transcript& t : examples) {
    SCOPED_TRACE(t.command);
    const RunResult r = Shell(dir, t.command);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.stderr_bytes, "");
    std::vector<std::string> expected;
    for (const std::string& line : t.output) expected.push_back(Replaced(line, kReadmeFolder, dir.path()));
    EXPECT_TRUE(Matches(expected, LinesOf(r.stdout_bytes))) << "printed:\n" << r.stdout_bytes;
  }
}

TEST(QvdictExamplesTest, TheAnswersQuotedInTheReadmeAndTheManualAreWhatTheProgramPrints) {
  ASSERT_TRUE(std::filesystem::exists(kWordList)) << kWordList << ": run scripts/ensure-deps.sh (wamerican-huge)";
  ScratchDir dir;
  ASSERT_EQ(Shell(dir, std::string("qvdict add en.lex ") + kWordList).exit_code, 0);
  struct Source {
    const char* document;
    char quote;
  };
  // All the answers at once: one suggest and one lookup (each builds what it
  // needs of the dictionary once), one line a word in turn.
  std::vector<std::pair<std::string, std::string>> answers;  // document, answer
  for (const Source& s : {Source{"README.md", '`'}, Source{"man/qvdict.1", '"'}}) {
    const std::vector<std::string> quoted = QuotedAnswers(Document(s.document), s.quote);
    EXPECT_FALSE(quoted.empty()) << s.document;
    for (const std::string& answer : quoted) answers.emplace_back(s.document, answer);
  }
  for (const bool lookup : {false, true}) {
    std::vector<std::pair<std::string, std::string>> these;
    std::string words;
    for (const auto& [document, answer] : answers) {
      const std::string word = answer.substr(0, answer.find(':'));
      if ((answer == word + ": found" || answer == word + ": not found") != lookup) continue;
      these.emplace_back(document, answer);
      words += " " + word;
    }
    const RunResult r = Shell(dir, std::string("qvdict ") + (lookup ? "lookup" : "suggest") + " en.lex" + words);
    EXPECT_EQ(r.stderr_bytes, "");
    const std::vector<std::string> lines = LinesOf(r.stdout_bytes);
    ASSERT_EQ(lines.size(), these.size()) << r.stdout_bytes;
    for (std::size_t i = 0; i < these.size(); ++i) {
      // The suggestions quoted are the first ones, whole.
      const std::string& answer = these[i].second;
      EXPECT_TRUE(lines[i] == answer || lines[i].rfind(answer + ",", 0) == 0)
          << these[i].first << ": " << answer << "\nprinted: " << lines[i];
    }
  }
}

}  // namespace
