/*
 * Drives a server from the outside: raw JSON-RPC text goes in through Handle, and what comes back
 * through the send callback is kept in order and read again as JSON. Each test first writes its
 * dictionaries and any personal list to a scratch folder, then starts the server, opens or edits
 * documents, and compares the ranges in the newest diagnostics with ranges counted by hand. The
 * files must exist before the start, because the options sent then name the dictionaries to load.
 */
#include "lsp/server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "pc/testing/scratch_dir.h"

namespace lsp {
namespace {

// A main dictionary of the words, written in the scratch folder.
std::string WriteDictionary(pc::testing::ScratchDir& dir, const std::string& name,
                            const std::vector<std::string>& words) {
  // Sorted by bin and then by coded bytes before they reach the writer. The sort also puts equal
  // pairs side by side, without which unique would leave repeats in.
  std::vector<std::pair<int, std::string>> records;
  for (const std::string& w : words) records.emplace_back(dictionary::WordBin(w), dictionary::EncodeWord(w));
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  dictionary::MainDictWriter writer;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
  // after a failure the path is still returned and the test runs on.
  EXPECT_TRUE(writer.Create(dir.PathOf(name)));
  for (const auto& [bin, coded] : records) writer.AddWord(bin, coded);
  writer.Finish();
  writer.Close();
  EXPECT_EQ(writer.IoCode(), 0);
  return dir.PathOf(name);
}

class ServerTest : public ::testing::Test {
 protected:
  // The options are pasted in as the value of initializationOptions, so they must be complete
  // JSON. Dictionary names are looked up in dictionaries_, which the test fills beforehand.
  void Start(const std::string& options) {
    ServerSetup setup;
    setup.find_dictionary = [this](const std::string& given, std::string& found) {
      // An unknown name leaves this empty, which with the 0 returned below means "not found", not
      // a failed look-up. If a name is listed twice, the last entry wins.
      found.clear();
      for (const auto& [name, path] : dictionaries_)
        if (name == given) found = path;
      return 0;
    };
    // The list lies beside its dictionary, so en.lex has en.lex.words, the name the tests write
    // and read.
    setup.personal_list_of = [this](const std::string& dict) { return dict + ".words"; };
    setup.send = [this](const std::string& body) { sent_.push_back(body); };
    setup.version = "test";
    server_ = std::make_unique<Server>(std::move(setup));
    Send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{},"initializationOptions":)" +
         options + "}}");
    Send(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
  }
  bool Send(const std::string& body) { return server_->Handle(body); }
  // Only the text is escaped; the address and language go in as they are and must hold no quotes
  // or backslashes.
  void Open(const std::string& uri, const std::string& language, const std::string& text) {
    Send(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uri +
         R"(","languageId":")" + language + R"(","version":1,"text":)" + Quoted(text) + "}}}");
  }
  // Escapes newline, quote and backslash only. UTF-8 bytes pass through, but a tab or other
  // control character in a test's text would make the JSON invalid.
  static std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
      if (c == '\n') out += "\\n";
      else if (c == '"' || c == '\\') out += std::string("\\") + c;
      else out += c;
    }
    return out + "\"";
  }
  // The words the last diagnostics of the document marked, as "line:from-to".
  std::vector<std::string> Marked(const std::string& uri) {
    // Newest first, as each publication for a document replaces the one before it. Answers carry
    // no "method" and are passed over.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
      const nlohmann::json d = nlohmann::json::parse(*it);
      if (d.value("method", "") != "textDocument/publishDiagnostics") continue;
      if (d["params"]["uri"] != uri) continue;
      std::vector<std::string> out;
      for (const auto& diag : d["params"]["diagnostics"]) {
        const auto& r = diag["range"];
        // The end line is left out of the result, so a mark that ran over several lines would not
        // show as such.
        out.push_back(std::to_string(r["start"]["line"].get<int>()) + ":" +
                      std::to_string(r["start"]["character"].get<int>()) + "-" +
                      std::to_string(r["end"]["character"].get<int>()));
      }
      return out;
    }
    // Not an empty list, so a test that expects no marks fails if the document was never
    // published.
    return {"(none published)"};
  }
  nlohmann::json Last() { return nlohmann::json::parse(sent_.back()); }
  pc::testing::ScratchDir dir_;
  std::vector<std::pair<std::string, std::string>> dictionaries_;
  std::vector<std::string> sent_;
  // Declared last and so destroyed first: its callbacks use the members above, which must outlive
  // it.
  std::unique_ptr<Server> server_;
};

TEST_F(ServerTest, MarksTheMisspeltWordsOfProseAndOfCommentsAndStrings) {
  dictionaries_.emplace_back(
      "en", WriteDictionary(dir_, "en.lex", {"the", "cat", "sat", "on", "mat", "a", "note", "hello", "world"}));
  Start(R"({"dictionary":"en"})");
  // The last message is still the answer to "initialize", so this also relies on "initialized"
  // sending nothing when the dictionary loads.
  EXPECT_EQ(Last()["result"]["capabilities"]["positionEncoding"], "utf-16");
  Open("file:///a.txt", "plaintext", "the cat sat\non teh mat");
  EXPECT_EQ(Marked("file:///a.txt"), (std::vector<std::string>{"1:3-6"}));
  Open("file:///a.md", "markdown", "the `cta` sat on\n```\nxyzzy\n```\nthe mta");
  // The code span and the fenced block are skipped, though neither "cta" nor "xyzzy" is in the
  // dictionary.
  EXPECT_EQ(Marked("file:///a.md"), (std::vector<std::string>{"4:4-7"}));
  Open("file:///a.c", "c", "int catt = 1; // a nto\nputs(\"hello wrld\\n\");");
  // "catt" is code and goes unmarked. In the string the word ends at 16, before the backslash of
  // the escape, so the "n" after it is not taken as a letter.
  EXPECT_EQ(Marked("file:///a.c"), (std::vector<std::string>{"0:19-22", "1:12-16"}));
}

TEST_F(ServerTest, AnEditIsJudgedAndPositionsCountUtf16Units) {
  // The dictionary holds code page 865: "bl\x86" is blå.
  dictionaries_.emplace_back("nb", WriteDictionary(dir_, "nb.lex", {"bl\x86", "bil", "er", "fin"}));
  Start(R"({"dictionary":"nb"})");
  Open("file:///n.txt", "plaintext", "blå bil er fin");
  EXPECT_TRUE(Marked("file:///n.txt").empty());
  // Characters 4 to 7 are "bil" in UTF-16 units. The "å" before it takes two bytes in UTF-8, so
  // the same word starts at byte 5; counting bytes would replace the wrong stretch.
  Send(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///n.txt","version":2},)"
       R"("contentChanges":[{"range":{"start":{"line":0,"character":4},"end":{"line":0,"character":7}},"text":"bål"}]}})");
  EXPECT_EQ(Marked("file:///n.txt"), (std::vector<std::string>{"0:4-7"}));
}

TEST_F(ServerTest, CodeActionsOfferSuggestionsAndTheListAndIgnoreCommandsWork) {
  dictionaries_.emplace_back("en", WriteDictionary(dir_, "en.lex", {"the", "house", "is", "red"}));
  Start(R"({"dictionary":"en"})");
  Open("file:///h.txt", "plaintext", "the huose is red\nthe qwzx is red");
  EXPECT_EQ(Marked("file:///h.txt"), (std::vector<std::string>{"0:4-9", "1:4-8"}));
  // An empty range, just a cursor at character 5, is enough to pick the word spanning 4 to 9.
  Send(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///h.txt"},)"
       R"("range":{"start":{"line":0,"character":5},"end":{"line":0,"character":5}},"context":{"diagnostics":[]}}})");
  const nlohmann::json actions = Last();
  ASSERT_TRUE(actions["result"].is_array());
  ASSERT_GE(actions["result"].size(), 3u);
  EXPECT_EQ(actions["result"][0]["title"], "Change to house");
  // Counted from the end, because the number of suggestions before the commands can vary.
  const auto& add = actions["result"][actions["result"].size() - 2]["command"];
  EXPECT_EQ(add["command"], "qvdict.addWord");

  Send(R"({"jsonrpc":"2.0","id":8,"method":"workspace/executeCommand","params":{"command":"qvdict.addWord",)"
       R"("arguments":["file:///h.txt","huose",0]}})");
  // The document was not edited, so the command itself must have led to fresh diagnostics.
  EXPECT_EQ(Marked("file:///h.txt"), (std::vector<std::string>{"1:4-8"}));
  EXPECT_EQ(dir_.Read("en.lex.words"), "huose\n");
  Send(R"({"jsonrpc":"2.0","id":9,"method":"workspace/executeCommand","params":{"command":"qvdict.ignoreWord",)"
       R"("arguments":["file:///h.txt","qwzx",0]}})");
  EXPECT_TRUE(Marked("file:///h.txt").empty());
}

TEST_F(ServerTest, AWordThePersonalListMarksWrongIsMarkedAndNeverSuggested) {
  dictionaries_.emplace_back("en", WriteDictionary(dir_, "en.lex", {"the", "house", "horse", "is", "red"}));
  dir_.Write("en.lex.words", "# mine\nhouse/!\n");
  Start(R"({"dictionary":"en"})");
  Open("file:///w.txt", "plaintext", "the house is red\nthe hovse is red");
  EXPECT_EQ(Marked("file:///w.txt"), (std::vector<std::string>{"0:4-9", "1:4-9"}));
  Send(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///w.txt"},)"
       R"("range":{"start":{"line":1,"character":5},"end":{"line":1,"character":5}},"context":{"diagnostics":[]}}})");
  const nlohmann::json actions = Last();
  ASSERT_TRUE(actions["result"].is_array());
  // "hovse" is one letter away from both "house" and "horse", so the first would be a natural
  // suggestion if the list did not rule it out.
  for (const auto& a : actions["result"]) EXPECT_NE(a["title"], "Change to house");
  EXPECT_EQ(actions["result"][0]["title"], "Change to horse");
}

TEST_F(ServerTest, EachParagraphTakesTheDictionaryThatAcceptsMostOfItsWords) {
  dictionaries_.emplace_back("en", WriteDictionary(dir_, "en.lex", {"the", "car", "is", "fine", "and", "fast"}));
  dictionaries_.emplace_back("nb", WriteDictionary(dir_, "nb.lex", {"bilen", "er", "fin", "og", "rask"}));
  Start(R"({"dictionaries":["en","nb"]})");
  Open("file:///m.txt", "plaintext", "the car is fine and fsat\n\nbilen er fin og rsak");
  // English accepts five of the six words in the first paragraph, Norwegian four of the five in
  // the second; only the word left over in each is marked.
  EXPECT_EQ(Marked("file:///m.txt"), (std::vector<std::string>{"0:20-24", "2:16-20"}));
  Open("file:///f.txt", "plaintext", "spell-lang: nb\nthe car");
  // The first line fixes the dictionary, so "the" and "car" are marked although the other loaded
  // dictionary has both. The line itself gets no marks.
  EXPECT_EQ(Marked("file:///f.txt"), (std::vector<std::string>{"1:0-3", "1:4-7"}));
}

TEST_F(ServerTest, FaultsAreAnsweredAndTheServerGoesOn) {
  dictionaries_.emplace_back("bad", dir_.PathOf("bad.lex"));
  dir_.Write("bad.lex", "this is no dictionary at all");
  Start(R"({"dictionary":"bad"})");
  bool told = false;
  // Searches all messages, since the complaint need not be the last one sent.
  for (const std::string& m : sent_) told = told || m.find("bad.lex: not a main dictionary") != std::string::npos;
  EXPECT_TRUE(told);
  // The codes are JSON-RPC's: parse error, invalid request, unknown method, invalid parameters.
  // The two deeply nested bodies differ only in being closed: the first is broken JSON, the second
  // valid JSON that is an array and not a request.
  struct Case {
    std::string body;
    std::string answer;  // a part of the answer
  } cases[] = {
      {"{not json", "-32700"},
      {"[1,2]", "-32600"},
      {R"({"jsonrpc":"2.0","id":3,"method":"no/such"})", "-32601"},
      {R"({"jsonrpc":"2.0","id":4,"method":"workspace/executeCommand","params":{"command":"qvdict.addWord"}})", "-32602"},
      {std::string(100000, '['), "-32700"},
      {std::string(100000, '[') + std::string(100000, ']'), "-32600"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Send(c.body));
    EXPECT_NE(sent_.back().find(c.answer), std::string::npos) << c.body.substr(0, 40) << " -> " << sent_.back();
  }
  Open("file:///x.txt", "plaintext", "anything");
  // With no usable dictionary an empty list is still published, and no word is marked.
  EXPECT_TRUE(Marked("file:///x.txt").empty());
  EXPECT_TRUE(Send(R"({"jsonrpc":"2.0","id":5,"method":"shutdown"})"));
  // "shutdown" must come before "exit" for the exit code to be 0; Handle returns false only at the
  // second.
  EXPECT_FALSE(Send(R"({"jsonrpc":"2.0","method":"exit"})"));
  EXPECT_EQ(server_->ExitCode(), 0);
}

}  // namespace
}  // namespace lsp
