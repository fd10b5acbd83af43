/*
 * Runs the language server over standard input and output. Blocks of bytes are fed to a reader
 * that cuts them into messages, and each message goes to the server, whose replies leave through
 * the send callback. The run ends with the server's own exit code once Handle returns false, or
 * with 1 when the input ends or a write has failed.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ispell_pipe/ispell_command_line.h"
#include "spelling/dictionary_search.h"
#include "spelling/index_cache.h"
#include "lsp/message_framing.h"
#include "lsp/server.h"
#include "pc/files.h"
#include "qvdict/commands.h"
#include "spelling/personal_list.h"
#include "qvdict/tool_io.h"

namespace dictionary_tool {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

int RunLanguageServer() {
  bool output_failed = false;
  lsp::ServerSetup setup;
  setup.find_dictionary = [](const std::string& given, std::string& found) {
    return FindDictionary(
        given, DictionaryFolders(Environment("QVDICT_PATH"), Environment("XDG_DATA_HOME"), Environment("HOME")), found);
  };
  setup.personal_list_of = [](const std::string& dict) {
    return DefaultPersonalList(dict, Environment("XDG_CONFIG_HOME"), Environment("HOME"));
  };
  setup.default_dictionary = Environment("QVDICT_DICTIONARY");
  setup.version = kQvdictVersion;
  setup.cache_folder = IndexCacheFolder(Environment("XDG_CACHE_HOME"), Environment("HOME"));
  // A failed write cannot be returned from here, so it sets a flag that the loop looks at after
  // its next read. The flag is captured by reference and declared before the server, so it
  // outlives it. Each message is flushed, since a client waiting for it may send nothing more
  // until it arrives.
  setup.send = [&output_failed](const std::string& body) {
    const std::string framed = lsp::FrameMessage(body);
    if (std::fwrite(framed.data(), 1, framed.size(), stdout) != framed.size() || std::fflush(stdout) != 0)
      output_failed = true;
  };
  lsp::Server server(std::move(setup));
  pc::File input;
  if (const int code = input.OpenStandardInput(); code != 0) FailOnFile("standard input", code);
  lsp::MessageReader reader;
  std::string buffer(std::size_t{1} << 16, '\0');
  for (;;) {
    const std::size_t got = input.ReadSome(buffer.data(), buffer.size());
    // The client gone (its end of the pipe closed, or a read that fails):
    // nothing is left to answer.
    if (got == 0 || output_failed) return 1;
    reader.Feed(std::string_view(buffer).substr(0, got));
    // A block may end inside a message or hold several: all that are complete are handled before
    // the next read, and the rest stays with the reader.
    for (lsp::Framed f = reader.Next(); f.kind != lsp::Framed::Kind::kNeedMore; f = reader.Next()) {
      if (f.kind == lsp::Framed::Kind::kFault) {
        server.StreamFault(f.fault);
        continue;
      }
      // Running out of memory costs only the message at hand: it is reported as a fault and the
      // loop goes on.
      try {
        if (!server.Handle(f.body)) return server.ExitCode();
      } catch (const std::bad_alloc&) {
        server.StreamFault("not enough memory for a message of " + std::to_string(f.body.size()) + " bytes");
      }
    }
  }
}

}  // namespace dictionary_tool
