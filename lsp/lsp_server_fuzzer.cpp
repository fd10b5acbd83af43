// Any bytes as the messages of a client (cut at NULs), after an initialize:
// the server answers or passes over each, never fails, and goes on to the
// next. Also the bytes as the text of a document opened and then edited
// by the messages, so the edits and the checks meet damaged ranges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lsp/server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lsp::ServerSetup setup;
  setup.find_dictionary = [](const std::string&, std::string& found) {
    found.clear();
    return 0;
  };
  setup.personal_list_of = [](const std::string&) { return std::string(); };
  std::size_t sent = 0;
  setup.send = [&sent](const std::string& body) { sent += body.size(); };
  lsp::Server server(std::move(setup));
  server.Handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}})");
  std::string open = R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"u","languageId":"markdown","version":1,"text":")";
  for (const char c : bytes.substr(0, 256)) {
    if (c == '"' || c == '\\') open += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) open += c;
  }
  open += "\"}}}";
  server.Handle(open);
  for (std::size_t at = 0; at <= bytes.size();) {
    std::size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) end = bytes.size();
    if (!server.Handle(bytes.substr(at, end - at))) break;
    at = end + 1;
  }
  return 0;
}
