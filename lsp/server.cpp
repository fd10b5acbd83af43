/*
 * Turns the messages of an editor into changes to the open documents and dictionaries, and sends
 * answers and marks through the setup's send function. Handle parses a message and picks the
 * method; until initialize has been handled, other requests get only an error. Opening, editing,
 * saving, new settings and successful commands lead to Publish, which sends a document's whole
 * list of misspelt words. Publish and CodeActions both get their words from Misspellings, which
 * passes generation_ along with the verdicts. Whatever changes the verdict on a word must
 * therefore raise that number before the next Publish.
 */
#include "lsp/server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>

#include "lsp/json_writer.h"

#include "pc/error_reason.h"
#include "spelling/code_page_text.h"
#include "spelling/error_text.h"
#include "spelling/folded_word.h"
#include "spelling/line_encoding.h"
#include "spelling/word_judgement.h"

namespace lsp {
namespace {

using Value = nlohmann::json;
using Writer = JsonWriter;

// The first four codes are those of JSON-RPC itself; the last two belong to the language server
// protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

constexpr std::size_t kSuggestionsOffered = 8;
// Initialize announces these names, CodeActions puts them into its actions and ExecuteCommand
// compares against them, so the three must share them.
constexpr const char* kAddCommand = "qvdict.addWord";
constexpr const char* kIgnoreCommand = "qvdict.ignoreWord";

// Null or a value that is no object gives null, so calls can be nested along a path without a test
// at each step. The pointer leads into the message and lasts no longer than it.
const Value* Member(const Value* v, const char* name) {
  if (v == nullptr || !v->is_object()) return nullptr;
  const auto it = v->find(name);
  return it == v->end() ? nullptr : &*it;
}

std::optional<std::string> StringOf(const Value* v) {
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get_ref<const std::string&>();
}

// Only whole numbers from 0 to 4294967295 are taken; -1, 1.0 and anything larger give nothing
// instead of being cut to fit.
std::optional<std::uint32_t> CountOf(const Value* v) {
  if (v == nullptr || !v->is_number_unsigned()) return std::nullopt;
  const auto n = v->get<std::uint64_t>();
  if (n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

std::optional<Position> PositionOf(const Value* v) {
  const auto line = CountOf(Member(v, "line"));
  const auto character = CountOf(Member(v, "character"));
  if (!line || !character) return std::nullopt;
  return Position{*line, *character};
}

// One missing or unusable number makes the whole range absent; no half-filled range is given.
std::optional<Range> RangeOf(const Value* v) {
  const auto start = PositionOf(Member(v, "start"));
  const auto end = PositionOf(Member(v, "end"));
  if (!start || !end) return std::nullopt;
  return Range{*start, *end};
}

void WriteString(Writer& w, std::string_view s) { w.String(s); }

void WritePosition(Writer& w, std::uint32_t line, std::uint32_t character) {
  w.StartObject();
  w.Key("line");
  w.Uint(line);
  w.Key("character");
  w.Uint(character);
  w.EndObject();
}

void WriteRange(Writer& w, std::uint32_t line, std::uint32_t from, std::uint32_t to) {
  w.StartObject();
  w.Key("start");
  WritePosition(w, line, from);
  w.Key("end");
  WritePosition(w, line, to);
  w.EndObject();
}

const std::string& Finished(const Writer& w) { return w.Text(); }

// The numbers are the protocol's severities. An unknown name gives back otherwise, for which the
// callers pass the present severity, so a misspelt setting changes nothing.
int SeverityNamed(std::string_view name, int otherwise) {
  if (name == "error") return 1;
  if (name == "warning") return 2;
  if (name == "information" || name == "info") return 3;
  if (name == "hint") return 4;
  return otherwise;
}

// The dictionaries a setting names: "dictionary" (one) or "dictionaries".
std::optional<std::vector<std::string>> DictionariesOf(const Value* settings) {
  // The single name wins if both settings are there.
  if (const auto one = StringOf(Member(settings, "dictionary"))) return std::vector<std::string>{*one};
  const Value* many = Member(settings, "dictionaries");
  // Nothing is not the same as an empty list: new settings without names leave the loaded
  // dictionaries alone, while an empty list makes Configure run and turn to the default.
  if (many == nullptr || !many->is_array()) return std::nullopt;
  std::vector<std::string> names;
  // Entries that are not strings are left out, and the rest still count.
  for (const Value& v : *many)
    if (v.is_string()) names.push_back(v.get<std::string>());
  return names;
}

}  // namespace

// The pointers lead into the message parsed in Handle, so a Request must not be kept after Handle
// returns.
struct Server::Request {
  const Value* id = nullptr;  // nullptr: a notification
  std::string method;
  const Value* params = nullptr;
};

Server::Server(ServerSetup setup) : setup_(std::move(setup)) {}
Server::~Server() = default;

// window/showMessage or window/logMessage of the given type.
void Server::Tell(const char* method, int type, const std::string& text) {
  Writer w;
  w.StartObject();
  w.Key("jsonrpc");
  w.String("2.0");
  w.Key("method");
  w.String(method);
  w.Key("params");
  w.StartObject();
  w.Key("type");
  w.Int(type);
  w.Key("message");
  WriteString(w, "qvdict: " + text);
  w.EndObject();
  w.EndObject();
  setup_.send(Finished(w));
}

// The types used here are 1 for an error and 2 for a warning; the log line below is sent as 3,
// information.
void Server::ShowMessage(int type, const std::string& text) { Tell("window/showMessage", type, text); }
void Server::LogMessage(const std::string& text) { Tell("window/logMessage", 3, text); }

void Server::StreamFault(std::string_view what) { LogMessage("a message passed over: " + std::string(what)); }

namespace {

// The id is written back as JSON, so 7 returns as a number and "7" as a string. An empty function
// gives a null result, as the answer to shutdown needs.
void Respond(const ServerSetup& setup, const Value& id, const std::function<void(Writer&)>& result) {
  Writer w;
  w.StartObject();
  w.Key("jsonrpc");
  w.String("2.0");
  w.Key("id");
  w.Raw(id.dump());
  w.Key("result");
  if (result) result(w);
  else w.Null();
  w.EndObject();
  setup.send(Finished(w));
}

// A null pointer writes a null id, which JSON-RPC asks for when the message could not be read far
// enough to find one.
void RespondError(const ServerSetup& setup, const Value* id, int code, const std::string& message) {
  Writer w;
  w.StartObject();
  w.Key("jsonrpc");
  w.String("2.0");
  w.Key("id");
  if (id != nullptr) w.Raw(id->dump());
  else w.Null();
  w.Key("error");
  w.StartObject();
  w.Key("code");
  w.Int(code);
  w.Key("message");
  WriteString(w, message);
  w.EndObject();
  w.EndObject();
  setup.send(Finished(w));
}

}  // namespace

// Replaces the whole list of dictionaries. One that cannot be found or loaded is reported and
// skipped, and the others are still used.
void Server::Configure(const std::vector<std::string>& names) {
  dictionaries_.clear();
  // Raised because the indexes into dictionaries_ held by the documents go stale here; Publish
  // sees the new number and looks up fixed again.
  ++generation_;
  std::vector<std::string> wanted = names;
  if (wanted.empty() && !setup_.default_dictionary.empty()) wanted.push_back(setup_.default_dictionary);
  if (wanted.empty()) {
    ShowMessage(2, "no dictionary: set \"dictionary\" in the server's settings, or QVDICT_DICTIONARY");
    return;
  }
  for (const std::string& given : wanted) {
    // Misspellings keeps one bit for each dictionary in a 32-bit mask, so the highest index it can
    // hold is 31.
    if (dictionaries_.size() == 32) {
      ShowMessage(2, "at most 32 dictionaries are used; " + given + " and those after it are not");
      break;
    }
    std::string path;
    // Two ways to fail: a code other than 0 is an error to be explained, and 0 with an empty path
    // means that nothing was found under the name.
    if (const int code = setup_.find_dictionary(given, path); code != 0) {
      ShowMessage(1, path + ": " + pc::ErrorReason(code));
      continue;
    }
    if (path.empty()) {
      ShowMessage(1, given + ": no such dictionary");
      continue;
    }
    Dictionary d;
    d.given = given;
    std::optional<dictionary::EngineError> error;
    // The lines below rely on error being set whenever no speller is given.
    d.speller = dictionary_tool::Speller::Load(path, error, workers_, "", setup_.cache_folder);
    if (!d.speller) {
      ShowMessage(1, dictionary_tool::ErrorText(*error));
      continue;
    }
    d.personal_path = setup_.personal_list_of(path);
    if (!d.personal_path.empty()) {
      // The stamp is taken before the list is read: if the file changes in between, the stamps
      // differ next time and it is read again. The other way round, that change could be missed.
      d.personal_stamp = pc::StampOf(d.personal_path);
      if (const dictionary_tool::ListError e = d.personal.Load(d.personal_path))
        ShowMessage(2, "the personal list cannot be read: " + e.Message());
    }
    dictionaries_.push_back(std::move(d));
  }
}

// Picks up personal lists changed on disk by comparing file stamps, so unchanged files are not
// read again.
void Server::ReloadChangedLists() {
  for (Dictionary& d : dictionaries_) {
    if (d.personal_path.empty()) continue;
    const pc::FileStamp now = pc::StampOf(d.personal_path);
    // Words not saved yet are kept for the next save, which unites them
    // with the file's.
    if (now == d.personal_stamp || d.personal.HasUnsaved()) continue;
    // Kept even if the load below fails, so a file that cannot be read is not tried again until
    // its stamp changes.
    d.personal_stamp = now;
    // Read into a new list first, so that a failed load leaves the words in use as they were.
    dictionary_tool::PersonalList again;
    if (!again.Load(d.personal_path)) {
      d.personal = std::move(again);
      ++generation_;
    }
  }
}

// The judge refers to the dictionary and the document without copying them. Neither may go away or
// move while it is in use, so dictionaries_ must not change in the meantime.
dictionary_tool::WordJudge Server::JudgeOf(std::size_t i, const OpenDocument& doc) const {
  const Dictionary& d = dictionaries_[i];
  // As the pipe holds words: the dictionary and the personal list, but for
  // the words the list marks wrong; and those ignored in this document.
  return dictionary_tool::WordJudge(
      [&d, &doc](std::string_view folded) {
        const std::string word(folded);
        // Asked first, so a word ignored in this document passes even if the personal list marks
        // it wrong. That mark in turn comes before the dictionary, which may hold the same word.
        if (doc.ignored.count(word) != 0) return true;
        if (d.personal.MarksWrong(word)) return false;
        return d.speller->HoldsFolded(word) || d.personal.Holds(word);
      },
      d.speller->Language());
}

// Works in two steps: Judge gets a mask telling which dictionaries accept a word, then
// MisspeltWords gets a function that names the parts a given dictionary refuses. Both use the same
// judges, so the two steps cannot disagree.
std::vector<Misspelt> Server::Misspellings(OpenDocument& doc, std::optional<std::size_t> fixed) {
  std::vector<dictionary_tool::WordJudge> judges;
  for (std::size_t i = 0; i < dictionaries_.size(); ++i) judges.push_back(JudgeOf(i, doc));
  // Refers to elements of judges, so the vector must be complete before this is used; growing it
  // later could move them.
  const auto passes_by = [&judges](std::size_t i) {
    return [&judge = judges[i]](std::string_view word) { return judge.Passes(word); };
  };
  doc.checked->Judge(
      [&](std::string_view as_written, std::string_view word) {
        // Bit i stands for dictionaries_[i]: if the first and third of three accept the word, the
        // mask is 1 + 4 = 5.
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < judges.size(); ++i) {
          // A written word may be judged in several parts, and one failing part is enough to leave
          // the bit unset.
          bool all = true;
          dictionary_tool::JudgeTextWord(as_written, word, passes_by(i),
                                         [&all](std::string_view, std::string_view, bool passed) { all = all && passed; });
          if (all) mask |= std::uint32_t{1} << i;
        }
        return mask;
      },
      generation_);
  return doc.checked->MisspeltWords(
      judges.size(), fixed,
      [&](std::size_t i, std::string_view as_written, std::string_view word,
          const std::function<void(std::string_view, std::string_view)>& misspelt) {
        dictionary_tool::JudgeTextWord(as_written, word, passes_by(i),
                                       [&](std::string_view part, std::string_view part_865, bool passed) {
                                         // Parts that pass are not reported, so a mark can cover
                                         // just the faulty part of a word.
                                         if (!passed) misspelt(part, part_865);
                                       });
      });
}

// Sends the full list each time, since in the protocol it replaces the one before. An empty list,
// as when no dictionary is loaded, therefore clears the document's marks.
void Server::Publish(const std::string& uri, OpenDocument& doc) {
  std::vector<Misspelt> words;
  if (!dictionaries_.empty()) {
    if (const std::string_view tag = doc.checked->ModelineLanguage();
        tag != doc.modeline || doc.modeline_generation != generation_) {
      // The dictionary named in the text is looked up again only when the name or the generation
      // has changed, which spares a search at each edit.
      doc.modeline = tag;
      doc.modeline_generation = generation_;
      // Cleared before the search, so an empty or unknown name, or one whose dictionary is not
      // loaded, leaves no index from earlier.
      doc.fixed.reset();
      std::string named;
      if (!tag.empty() && setup_.find_dictionary(doc.modeline, named) == 0)
        for (std::size_t i = 0; i < dictionaries_.size(); ++i)
          if (named == dictionaries_[i].speller->Path()) doc.fixed = i;
    }
    words = Misspellings(doc, doc.fixed);
  }
  const TextDocument& text = doc.checked->Document();
  Writer w;
  w.StartObject();
  w.Key("jsonrpc");
  w.String("2.0");
  w.Key("method");
  w.String("textDocument/publishDiagnostics");
  w.Key("params");
  w.StartObject();
  w.Key("uri");
  WriteString(w, uri);
  w.Key("version");
  w.Int(doc.version);
  w.Key("diagnostics");
  w.StartArray();
  std::string utf8;
  for (const Misspelt& m : words) {
    w.StartObject();
    w.Key("range");
    // The word's bounds count bytes in the line and must be turned into the agreed units: in "blå
    // x" the x is at byte 5 but at UTF-16 unit 4.
    WriteRange(w, static_cast<std::uint32_t>(m.line), text.CharacterOf(m.line, m.begin, units_),
               text.CharacterOf(m.line, m.end, units_));
    w.Key("severity");
    w.Int(severity_);
    w.Key("source");
    w.String("qvdict");
    w.Key("message");
    // The word is held in the dictionaries' code page, and JSON needs UTF-8.
    utf8 = dictionary_tool::Utf8Of(m.word);
    WriteString(w, utf8 + ": not in the dictionary");
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  w.EndObject();
  setup_.send(Finished(w));
}

void Server::PublishAll() {
  for (auto& [uri, doc] : documents_) Publish(uri, doc);
}

// Settles the units, the settings and the dictionaries before answering, so complaints about
// dictionaries go out ahead of the answer. The request must have an id, which Handle makes sure
// of.
void Server::Initialize(const Request& r) {
  const Value* encodings = Member(Member(Member(r.params, "capabilities"), "general"), "positionEncodings");
  if (encodings != nullptr && encodings->is_array()) {
    // The order of the client's list plays no part: utf-8 is taken wherever it stands.
    for (const Value& e : *encodings)
      if (e.is_string() && e.get_ref<const std::string&>() == "utf-8") units_ = PositionUnits::kUtf8;
  }
  const Value* options = Member(r.params, "initializationOptions");
  if (const auto severity = StringOf(Member(options, "severity"))) severity_ = SeverityNamed(*severity, severity_);
  if (const Value* ids = Member(options, "checkIdentifiers"); ids != nullptr && ids->is_boolean())
    identifiers_ = ids->get<bool>();
  // Without names in the options an empty list goes in, and Configure falls back on the default
  // dictionary.
  Configure(DictionariesOf(options).value_or(std::vector<std::string>{}));
  initialized_ = true;
  Respond(setup_, *r.id, [this](Writer& w) {
    w.StartObject();
    w.Key("capabilities");
    w.StartObject();
    w.Key("positionEncoding");
    // The client must be told which units were chosen, as its ranges and ours are counted in them
    // from here on.
    w.String(units_ == PositionUnits::kUtf8 ? "utf-8" : "utf-16");
    w.Key("textDocumentSync");
    w.StartObject();
    w.Key("openClose");
    w.Bool(true);
    w.Key("change");
    w.Int(2);  // incremental
    w.Key("save");
    w.Bool(true);
    w.EndObject();
    w.Key("codeActionProvider");
    w.StartObject();
    w.Key("codeActionKinds");
    w.StartArray();
    w.String("quickfix");
    w.EndArray();
    w.EndObject();
    w.Key("executeCommandProvider");
    w.StartObject();
    w.Key("commands");
    w.StartArray();
    w.String(kAddCommand);
    w.String(kIgnoreCommand);
    w.EndArray();
    w.EndObject();
    w.EndObject();
    w.Key("serverInfo");
    w.StartObject();
    w.Key("name");
    w.String("qvdict");
    w.Key("version");
    WriteString(w, setup_.version);
    w.EndObject();
    w.EndObject();
  });
}

// Offers replacements for the misspelt words the range meets, then adding or ignoring each of
// them. A missing range or a document that is not open gets an empty list, not an error.
void Server::CodeActions(const Request& r) {
  const auto uri = StringOf(Member(Member(r.params, "textDocument"), "uri"));
  const auto range = RangeOf(Member(r.params, "range"));
  const auto it = uri ? documents_.find(*uri) : documents_.end();
  if (!range || it == documents_.end()) {
    Respond(setup_, *r.id, [](Writer& w) {
      w.StartArray();
      w.EndArray();
    });
    return;
  }
  OpenDocument& doc = it->second;
  const TextDocument& text = doc.checked->Document();
  std::vector<Misspelt> words;
  if (!dictionaries_.empty()) {
    words = Misspellings(doc, std::nullopt);
  }
  Respond(setup_, *r.id, [&](Writer& w) {
    w.StartArray();
    for (const Misspelt& m : words) {
      if (m.line < range->start.line || m.line > range->end.line) continue;
      const std::uint32_t from = text.CharacterOf(m.line, m.begin, units_);
      const std::uint32_t to = text.CharacterOf(m.line, m.end, units_);
      // A range that merely touches the word still counts: for a word from 4 to 9 a cursor at 4 or
      // at 9 gets its actions, one at 3 or 10 does not.
      if ((m.line == range->start.line && to < range->start.character) ||
          (m.line == range->end.line && from > range->end.character))
        continue;
      // Taken from the document's own text in UTF-8, because ExecuteCommand will read the word as
      // UTF-8 when it comes back.
      const std::string as_written(text.Line(m.line).substr(m.begin, m.end - m.begin));
      bool first = true;
      const Dictionary& judge = dictionaries_[m.dictionary];
      for (const std::string& s : judge.speller->Suggest(m.word, kSuggestionsOffered)) {
        // The speller is asked without the personal list, so words marked wrong there are dropped
        // here. As this comes before first is cleared, the preferred action is the first one
        // really offered.
        if (judge.personal.MarksWrong(dictionary_tool::FoldedWord(s))) continue;
        const std::string utf8 = dictionary_tool::Utf8Of(s);
        w.StartObject();
        w.Key("title");
        WriteString(w, "Change to " + utf8);
        w.Key("kind");
        w.String("quickfix");
        if (first) {
          w.Key("isPreferred");
          w.Bool(true);
          first = false;
        }
        w.Key("edit");
        w.StartObject();
        w.Key("changes");
        w.StartObject();
        w.Key(*uri);
        w.StartArray();
        w.StartObject();
        w.Key("range");
        WriteRange(w, static_cast<std::uint32_t>(m.line), from, to);
        w.Key("newText");
        WriteString(w, utf8);
        w.EndObject();
        w.EndArray();
        w.EndObject();
        w.EndObject();
        w.EndObject();
      }
      // Adding and ignoring differ in title and name only. The arguments go as address, word and
      // dictionary index, the order in which ExecuteCommand reads them.
      const auto command = [&](const std::string& title, const char* name) {
        w.StartObject();
        w.Key("title");
        WriteString(w, title);
        w.Key("kind");
        w.String("quickfix");
        w.Key("command");
        w.StartObject();
        w.Key("title");
        WriteString(w, title);
        w.Key("command");
        w.String(name);
        w.Key("arguments");
        w.StartArray();
        WriteString(w, *uri);
        WriteString(w, as_written);
        w.Uint(static_cast<unsigned>(m.dictionary));
        w.EndArray();
        w.EndObject();
        w.EndObject();
      };
      command("Add " + as_written + " to the personal list", kAddCommand);
      command("Ignore " + as_written + " in this document", kIgnoreCommand);
    }
    w.EndArray();
  });
}

// Checks the command, its arguments and the word before changing anything. Each refusal sends one
// error and returns; the success path at the end is shared by both commands.
void Server::ExecuteCommand(const Request& r) {
  const auto command = StringOf(Member(r.params, "command"));
  const Value* arguments = Member(r.params, "arguments");
  // The order of the tests matters: the type and size must be known before the first two elements
  // are looked at.
  if (!command || (*command != kAddCommand && *command != kIgnoreCommand) || arguments == nullptr ||
      !arguments->is_array() || arguments->size() < 2 || !(*arguments)[0].is_string() || !(*arguments)[1].is_string()) {
    RespondError(setup_, r.id, kInvalidParams, "qvdict: no such command, or not its arguments");
    return;
  }
  const std::string uri = (*arguments)[0].get<std::string>();
  const std::string word = (*arguments)[1].get<std::string>();
  const std::optional<std::string> cp865 = dictionary_tool::CodePage865Of(word, dictionary_change::Encoding::kUtf8);
  if (!cp865 || cp865->empty()) {
    RespondError(setup_, r.id, kInvalidParams, "qvdict: " + word + " is not a word of the dictionaries' letters");
    return;
  }
  // Ignoring lasts as long as the document is open and is written to no file. If the document is
  // not open there is nothing to mark, yet the command still succeeds.
  if (*command == kIgnoreCommand) {
    const auto it = documents_.find(uri);
    // Stored folded, because JudgeOf is asked with folded words; stored as written, a capital
    // letter could keep it from being found.
    if (it != documents_.end()) it->second.ignored.insert(dictionary_tool::FoldedWord(*cp865));
  } else {
    // Without a usable third argument the word goes to the first dictionary's list.
    std::size_t which = 0;
    if (arguments->size() >= 3 && (*arguments)[2].is_number_unsigned()) which = (*arguments)[2].get<std::size_t>();
    if (which >= dictionaries_.size()) {
      RespondError(setup_, r.id, kRequestFailed, "qvdict: no dictionary to add " + word + " to");
      return;
    }
    Dictionary& d = dictionaries_[which];
    if (d.personal_path.empty()) {
      RespondError(setup_, r.id, kRequestFailed, "qvdict: " + d.given + " has no personal list (set HOME)");
      return;
    }
    if (!d.personal.Add(word)) {
      RespondError(setup_, r.id, kInvalidParams, "qvdict: " + word + " is no word a personal list can hold");
      return;
    }
    if (const dictionary_tool::ListError e = d.personal.Save()) {
      const std::string why = word + " not saved: " + e.Message();
      ShowMessage(1, why);
      RespondError(setup_, r.id, kRequestFailed, "qvdict: " + why);
      return;
    }
    // Our own save changed the file, so the new stamp is noted; otherwise ReloadChangedLists would
    // take it for a change from outside and read the list again.
    d.personal_stamp = pc::StampOf(d.personal_path);
  }
  // Needed before PublishAll, or the documents would be judged under the number that belongs to
  // the verdicts from before the command.
  ++generation_;
  // The marks first: a client that waits for the answer then finds them
  // gone already.
  PublishAll();
  Respond(setup_, *r.id, nullptr);
}

// Takes one message body and gives false only for "exit", which tells the caller to stop; bad
// input is answered or passed over and gives true.
bool Server::Handle(std::string_view body) {
  // With exceptions turned off, text that is no JSON gives a discarded value, which is tested
  // next.
  const Value message = Value::parse(body, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    RespondError(setup_, nullptr, message.is_discarded() ? kParseError : kInvalidRequest,
                 "qvdict: a message that is no JSON-RPC object");
    return true;
  }
  Request r;
  r.id = Member(&message, "id");
  // An id of another type, such as an object or true, counts as none, so the message is treated as
  // a notification and gets no answer.
  if (r.id != nullptr && !r.id->is_string() && !r.id->is_number() && !r.id->is_null()) r.id = nullptr;
  r.params = Member(&message, "params");
  const auto method = StringOf(Member(&message, "method"));
  if (!method) {
    // An answer to a request of ours (we send none that need one).
    return true;
  }
  r.method = *method;
  if (r.method == "exit") return false;
  if (r.method == "initialize") {
    // Initialize reads the id without testing it, so a message without one must stop here.
    if (r.id == nullptr) return true;
    Initialize(r);
    return true;
  }
  // Notifications sent too early are dropped silently, since they have no id to answer to.
  if (!initialized_) {
    if (r.id != nullptr) RespondError(setup_, r.id, kServerNotInitialized, "qvdict: not initialized yet");
    return true;
  }
  if (r.method == "shutdown") {
    shutdown_ = true;
    if (r.id != nullptr) Respond(setup_, *r.id, nullptr);
    return true;
  }
  const auto uri = StringOf(Member(Member(r.params, "textDocument"), "uri"));
  if (r.method == "textDocument/didOpen") {
    const Value* item = Member(r.params, "textDocument");
    const auto text = StringOf(Member(item, "text"));
    if (!uri || !text) return true;
    OpenDocument doc;
    doc.language = StringOf(Member(item, "languageId")).value_or("plaintext");
    if (const Value* v = Member(item, "version"); v != nullptr && v->is_number_integer()) doc.version = v->get<std::int64_t>();
    doc.checked = std::make_unique<CheckedDocument>(*text, SyntaxOfLanguage(doc.language), identifiers_);
    ReloadChangedLists();
    // Publish must work on the stored document, as it writes to its modeline fields. Opening an
    // address a second time replaces the earlier document, ignored words included.
    Publish(*uri, documents_[*uri] = std::move(doc));
  } else if (r.method == "textDocument/didChange") {
    const auto it = uri ? documents_.find(*uri) : documents_.end();
    const Value* changes = Member(r.params, "contentChanges");
    if (it == documents_.end() || changes == nullptr || !changes->is_array()) return true;
    if (const Value* v = Member(Member(r.params, "textDocument"), "version"); v != nullptr && v->is_number_integer())
      it->second.version = v->get<std::int64_t>();
    // Applied in the order given, as each range refers to the text the changes before it have
    // left.
    for (const Value& c : *changes) {
      const auto text = StringOf(Member(&c, "text"));
      if (!text) continue;
      // A change without a range gives an empty optional here; in the protocol its text then
      // stands for the whole document.
      it->second.checked->Apply(RangeOf(Member(&c, "range")), *text, units_);
    }
    ReloadChangedLists();
    Publish(*uri, it->second);
  } else if (r.method == "textDocument/didClose") {
    if (uri && documents_.erase(*uri) != 0) {
      // The marks stay with the client until replaced, so an empty document is published once
      // under the closed address to clear them.
      OpenDocument empty;
      empty.checked = std::make_unique<CheckedDocument>(std::string(), Syntax::kPlain, false);
      Publish(*uri, empty);
    }
  } else if (r.method == "textDocument/didSave") {
    // The saved file may be a personal list, which affects more than one document, so all are
    // published again.
    ReloadChangedLists();
    PublishAll();
  } else if (r.method == "workspace/didChangeConfiguration") {
    const Value* settings = Member(r.params, "settings");
    // The settings are accepted both under a "qvdict" member and bare.
    if (const Value* ours = Member(settings, "qvdict")) settings = ours;
    if (const auto severity = StringOf(Member(settings, "severity"))) severity_ = SeverityNamed(*severity, severity_);
    // The dictionaries are loaded again only if the settings name some, so a change of severity
    // alone does not cost a reload.
    if (const auto names = DictionariesOf(settings)) Configure(*names);
    ++generation_;
    PublishAll();
  } else if (r.method == "textDocument/codeAction") {
    if (r.id != nullptr) CodeActions(r);
  } else if (r.method == "workspace/executeCommand") {
    if (r.id != nullptr) ExecuteCommand(r);
  } else if (r.id != nullptr && r.method.rfind("$/", 0) != 0) {
    // Reached by requests only: an unknown notification is passed over, as JSON-RPC allows no
    // answer to one.
    RespondError(setup_, r.id, kMethodNotFound, "qvdict: no method " + r.method);
  }
  return true;
}

}  // namespace lsp
