/*
 * Feeds streams to the reader in pieces of chosen sizes and compares what comes out with the
 * bodies and faults expected. The cases cover whole messages, faulty headers followed by a good
 * message, and headers or bodies over the limits, where the number of bytes held is checked as
 * well.
 */
#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lsp {
namespace {

// Everything the reader gives for a stream fed in pieces of `piece` bytes:
// "M:body" for a message, "F:why" for a fault.
std::vector<std::string> Read(const std::string& stream, std::size_t piece) {
  MessageReader reader;
  std::vector<std::string> got;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    reader.Feed(std::string_view(stream).substr(at, piece));
    // Drained after each piece, as one piece can complete several messages.
    for (Framed f = reader.Next(); f.kind != Framed::Kind::kNeedMore; f = reader.Next())
      got.push_back(f.kind == Framed::Kind::kMessage ? "M:" + f.body : "F:" + f.fault);
  }
  return got;
}

TEST(MessageReader, MessagesComeWholeAndInOrderHoweverTheBytesArrive) {
  // The second message has an extra header line and its length under a lower-case name, the third
  // has an empty body, and both must come out as ordinary messages.
  const std::string stream = FrameMessage(R"({"id":1})") + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" +
                             "content-length: 2\r\n\r\n{}" + FrameMessage("") + FrameMessage(std::string(70000, 'x'));
  const std::vector<std::string> want = {R"(M:{"id":1})", "M:{}", "M:", "M:" + std::string(70000, 'x')};
  // Pieces of one byte split each header's closing line ends; 100000 is more than the whole
  // stream, which then arrives at once.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{17}, std::size_t{100000}})
    EXPECT_EQ(Read(stream, piece), want) << "in pieces of " << piece;
}

// Each bad header is followed by a good message, which must still be read. The fourteen digits of
// the last case are refused for their number, before any value is worked out.
TEST(MessageReader, AFaultyHeaderIsToldAndTheStreamGoesOn) {
  struct Case {
    std::string header;
    std::string fault;
  } cases[] = {
      {"Content-Length: x\r\n\r\n", "F:a Content-Length that is not a number"},
      {"Content-Type: text\r\n\r\n", "F:a header without Content-Length"},
      {"garbage\r\n\r\n", "F:a header line without a colon"},
      {"Content-Length: 1\r\nContent-Length: 2\r\n\r\n", "F:two different Content-Length lines"},
      {"Content-Length: 99999999999999\r\n\r\n", "F:a Content-Length that is not a number"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> want = {c.fault, "M:{}"};
    EXPECT_EQ(Read(c.header + FrameMessage("{}"), 5), want) << c.header;
  }
}

TEST(MessageReader, AnOverlongHeaderOrBodyIsPassedOverInBoundedMemory) {
  MessageReader reader;
  reader.Feed(std::string(kMaxHeaderBytes + 10, 'a'));
  EXPECT_EQ(reader.Next().kind, Framed::Kind::kFault);
  // No header end was found, so the last three bytes are kept, as they could be the start of one.
  EXPECT_LT(reader.Pending(), 8u);

  // A body over the limit is passed over as it arrives, never held.
  MessageReader big;
  big.Feed("Content-Length: " + std::to_string(kMaxMessageBytes + 5) + "\r\n\r\n");
  EXPECT_EQ(big.Next().kind, Framed::Kind::kFault);
  const std::string chunk(1 << 20, 'z');
  // The body is 64 chunks of a mebibyte and a last piece of 5 bytes, so the skipping must stop in
  // the right place.
  for (std::size_t fed = 0; fed < kMaxMessageBytes + 5; fed += chunk.size()) {
    big.Feed(std::string_view(chunk).substr(0, std::min(chunk.size(), kMaxMessageBytes + 5 - fed)));
    EXPECT_EQ(big.Pending(), 0u);
    EXPECT_EQ(big.Next().kind, Framed::Kind::kNeedMore);
  }
  // Starts at the very byte after the refused body: one byte skipped too many or too few would
  // spoil this header.
  big.Feed(FrameMessage("{}"));
  const Framed after = big.Next();
  EXPECT_EQ(after.kind, Framed::Kind::kMessage);
  EXPECT_EQ(after.body, "{}");
}

}  // namespace
}  // namespace lsp
