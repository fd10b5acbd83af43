// Any bytes as the stream from a client, fed in pieces whose sizes the first
// byte chooses: the reader never fails and holds no more than a header and a
// message. And the same bytes cut at NULs into bodies and framed: the reader
// gives exactly those bodies, however the stream is cut.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lsp/message_framing.h"

namespace {

std::vector<std::string> Read(std::string_view stream, std::size_t piece) {
  lsp::MessageReader reader;
  std::vector<std::string> got;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    reader.Feed(stream.substr(at, piece));
    for (lsp::Framed f = reader.Next(); f.kind != lsp::Framed::Kind::kNeedMore; f = reader.Next()) {
      if (f.kind == lsp::Framed::Kind::kMessage) got.push_back(f.body);
      if (got.size() > stream.size() + 1) __builtin_trap();  // giving without taking
    }
    if (reader.Pending() > lsp::kMaxHeaderBytes + lsp::kMaxMessageBytes + piece) __builtin_trap();
  }
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 13;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  Read(bytes, piece);

  std::vector<std::string> bodies;
  std::string stream;
  for (std::size_t at = 0; at <= bytes.size();) {
    std::size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) end = bytes.size();
    bodies.emplace_back(bytes.substr(at, end - at));
    stream += lsp::FrameMessage(bodies.back());
    at = end + 1;
  }
  if (Read(stream, piece) != bodies) __builtin_trap();
  return 0;
}
