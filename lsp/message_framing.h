// The framing of the language server protocol on a byte stream: each message
// a header of "Name: value" lines ending in an empty line, of which
// Content-Length counts the bytes of the JSON body after it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lsp {

// A body larger than this is refused (and passed over): a client sends whole
// documents, never this much, and the limit keeps a damaged length from
// taking the memory of the editor's machine.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;
// A header longer than this is no header.
inline constexpr std::size_t kMaxHeaderBytes = 8192;

// What a read of the stream gave: a whole message's body, a fault in the
// framing (the bytes up to the next header's start passed over, so the
// stream goes on), or nothing yet.
struct Framed {
  enum class Kind { kMessage, kFault, kNeedMore };
  Kind kind = Kind::kNeedMore;
  std::string body;   // kMessage
  std::string fault;  // kFault: what was wrong, for the log
};

// Bytes are fed as they arrive, in pieces of any size; Next gives the
// messages in order. The memory it holds is bounded by the largest message
// taken (and kMaxMessageBytes).
class MessageReader {
 public:
  void Feed(std::string_view bytes);
  Framed Next();
  // Bytes fed that no message has taken yet.
  std::size_t Pending() const { return buffer_.size() - start_; }

 private:
  Framed Fault(std::string what, std::size_t pass_to);
  std::string buffer_;
  std::size_t start_ = 0;       // where the next header starts in buffer_
  std::size_t skip_body_ = 0;   // bytes of a refused body still to pass over
};

// The message as it goes on the stream.
std::string FrameMessage(std::string_view body);

}  // namespace lsp
