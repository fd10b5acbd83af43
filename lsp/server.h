// The language server: JSON-RPC messages in, answers and diagnostics out.
// It holds the open documents and the dictionaries they are judged by; what
// goes wrong (a dictionary missing or damaged, a personal list that cannot
// be saved, a message it cannot read) is answered with an error or told to
// the user, and the server goes on until the client says "exit".
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lsp/checked_document.h"
#include "pc/file_stamp.h"
#include "spelling/personal_list.h"
#include "spelling/speller.h"
#include "spelling/word_judgement.h"
#include "spelling/worker_threads.h"

namespace lsp {

struct ServerSetup {
  // The file a dictionary setting names (a path, or a name or tag found
  // in the dictionary folders) into `found`, empty when there is none; 0 or
  // the error number of a look-up that failed (`found` then its name).
  std::function<int(const std::string& given, std::string& found)> find_dictionary;
  // The personal list of a dictionary's file (empty: none).
  std::function<std::string(const std::string& dictionary)> personal_list_of;
  // The dictionary when the client names none ($QVDICT_DICTIONARY).
  std::string default_dictionary;
  // One message's JSON body to the client.
  std::function<void(const std::string& body)> send;
  std::string version;
  // The suggestion indexes' cache (empty: none).
  std::string cache_folder;
};

class Server {
 public:
  explicit Server(ServerSetup setup);
  ~Server();
  // One message's body; false once the client has said "exit".
  bool Handle(std::string_view body);
  // A fault in the framing of the stream, told to the client's log.
  void StreamFault(std::string_view what);
  // 0 after "shutdown" then "exit", else 1 (the protocol's rule).
  int ExitCode() const { return shutdown_ ? 0 : 1; }

 private:
  struct Dictionary {
    std::string given;
    std::unique_ptr<dictionary_tool::Speller> speller;
    dictionary_tool::PersonalList personal;
    std::string personal_path;
    pc::FileStamp personal_stamp;
  };
  struct OpenDocument {
    std::unique_ptr<CheckedDocument> checked;
    std::string language;
    std::unordered_set<std::string> ignored;  // folded
    std::int64_t version = 0;
    // The dictionary a modeline fixes, found when the modeline or the
    // dictionaries last changed, not at every edit.
    std::string modeline;
    std::uint64_t modeline_generation = 0;
    std::optional<std::size_t> fixed;
  };
  struct Request;

  void Initialize(const Request& r);
  void Configure(const std::vector<std::string>& dictionaries);
  void Publish(const std::string& uri, OpenDocument& doc);
  void PublishAll();
  void CodeActions(const Request& r);
  void ExecuteCommand(const Request& r);
  void Tell(const char* method, int type, const std::string& text);
  void ShowMessage(int type, const std::string& text);
  void LogMessage(const std::string& text);
  dictionary_tool::WordJudge JudgeOf(std::size_t dictionary, const OpenDocument& doc) const;
  // The words of the document no chosen dictionary passes, judged as check
  // judges them.
  std::vector<Misspelt> Misspellings(OpenDocument& doc, std::optional<std::size_t> fixed);
  void ReloadChangedLists();

  ServerSetup setup_;
  // Shared by the checks and index builds of all its dictionaries, and
  // outliving them.
  dictionary_tool::WorkerThreads workers_;
  PositionUnits units_ = PositionUnits::kUtf16;
  int severity_ = 3;  // Information
  bool identifiers_ = false;
  bool initialized_ = false;
  bool shutdown_ = false;
  std::vector<Dictionary> dictionaries_;
  std::map<std::string, OpenDocument> documents_;
  std::uint64_t generation_ = 1;  // moves when what judges words changes
};

}  // namespace lsp
