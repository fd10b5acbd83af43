/*
 * Cuts a stream of bytes into message bodies and puts the header on those sent. Feed adds bytes to
 * a buffer, and Next takes from it one message or fault at a time, moving start_ past what was
 * taken; callers repeat Next until it asks for more and then feed again. A body over the limit is
 * not kept: Next records how much of it is still to come, and Feed drops that many bytes before
 * buffering anything.
 */
#include "lsp/message_framing.h"

#include <algorithm>
#include <cctype>

namespace lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// Header names compare without regard to case. The casts are needed because tolower is undefined
// for negative values other than EOF.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The length a header's lines give, or why there is none.
std::optional<std::size_t> ContentLength(std::string_view header, std::string& why) {
  std::optional<std::size_t> length;
  while (!header.empty()) {
    const std::size_t end = header.find("\r\n");
    const std::string_view line = header.substr(0, end);
    // The last line has no line end of its own, as the caller cuts the header before the closing
    // one; adding 2 to npos there would wrap round.
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      why = "a header line without a colon";
      return std::nullopt;
    }
    if (!SameLetters(Trimmed(line.substr(0, colon)), "Content-Length")) continue;
    const std::string_view digits = Trimmed(line.substr(colon + 1));
    // Twelve digits make at most 999999999999, so the sum below cannot overflow a 64-bit size.
    if (digits.empty() || digits.size() > 12 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      why = "a Content-Length that is not a number";
      return std::nullopt;
    }
    std::size_t n = 0;
    for (const char c : digits) n = n * 10 + static_cast<std::size_t>(c - '0');
    // The same length given twice is accepted; only differing ones leave the body's end in doubt.
    if (length && *length != n) {
      why = "two different Content-Length lines";
      return std::nullopt;
    }
    length = n;
  }
  if (!length) why = "a header without Content-Length";
  return length;
}

}  // namespace

void MessageReader::Feed(std::string_view bytes) {
  if (skip_body_ > 0) {
    // With 10 bytes left to skip and 14 fed, 10 are dropped and the last 4 go on to the buffer as
    // the next header's beginning.
    const std::size_t passed = std::min(skip_body_, bytes.size());
    skip_body_ -= passed;
    bytes.remove_prefix(passed);
  }
  // What the messages before took is let go before the buffer grows.
  if (start_ > 0 && (start_ == buffer_.size() || start_ >= (std::size_t{1} << 16))) {
    // Erasing moves the remaining bytes, so it waits until none remain or at least 65536 have been
    // taken.
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

Framed MessageReader::Fault(std::string what, std::size_t pass_to) {
  // Moving start_ on is what keeps the following Next from meeting the same fault again.
  start_ = std::min(pass_to, buffer_.size());
  Framed f;
  f.kind = Framed::Kind::kFault;
  f.fault = std::move(what);
  return f;
}

Framed MessageReader::Next() {
  if (skip_body_ > 0) return {};
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  const std::size_t header_end = rest.find(kHeaderEnd);
  if (header_end == std::string_view::npos) {
    if (rest.size() > kMaxHeaderBytes) {
      // Keep the last bytes: they may begin the end of a header.
      return Fault("a header of more than " + std::to_string(kMaxHeaderBytes) + " bytes",
                   buffer_.size() - (kHeaderEnd.size() - 1));
    }
    return {};
  }
  // header_end counts from start_, but body_start is an index into the whole buffer: 100 and 18
  // give 122.
  const std::size_t body_start = start_ + header_end + kHeaderEnd.size();
  if (header_end > kMaxHeaderBytes)
    return Fault("a header of more than " + std::to_string(kMaxHeaderBytes) + " bytes", body_start);
  std::string why;
  const std::optional<std::size_t> length = ContentLength(rest.substr(0, header_end), why);
  if (!length) return Fault(why, body_start);
  if (*length > kMaxMessageBytes) {
    const std::size_t here = buffer_.size() - body_start;
    if (*length <= here) return Fault("a message of more than " + std::to_string(kMaxMessageBytes) + " bytes", body_start + *length);
    // What has arrived so far all belongs to the refused body, so the buffer can be emptied and
    // just the remainder counted down.
    skip_body_ = *length - here;
    buffer_.clear();
    start_ = 0;
    Framed f;
    f.kind = Framed::Kind::kFault;
    f.fault = "a message of more than " + std::to_string(kMaxMessageBytes) + " bytes";
    return f;
  }
  // start_ stays at the header, which is read again once more bytes have come.
  if (buffer_.size() - body_start < *length) return {};
  Framed f;
  f.kind = Framed::Kind::kMessage;
  f.body.assign(buffer_, body_start, *length);
  start_ = body_start + *length;
  return f;
}

std::string FrameMessage(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out.append(body);
  return out;
}

}  // namespace lsp
