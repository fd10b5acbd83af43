/*
 * Feeds bytes through real pipes to the input reader and checks the key events and the time they
 * take. Several tests depend on the decoder's pause: sleeps shorter than it split a sequence,
 * longer ones play a busy program.
 */
#include "pc/terminal_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
  ~Pipe() {
    CloseWriter();
    ::close(ends_[0]);
  }
  int Reader() const { return ends_[0]; }
  void Write(const std::string& bytes) { ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void CloseWriter() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    // Marks the end as closed, so the destructor does not close a number that may by then belong
    // to another descriptor.
    ends_[1] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

// Cuts off fractions of a millisecond, so the lower bounds in the tests sit slightly under the
// nominal wait.
long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

bool Is(const KeyEvent& e, std::uint8_t code, std::uint8_t scan = 0) {
  return e.kind == KeyEvent::Kind::kKeystroke && e.code == code && e.scan == scan;
}

TEST(TerminalInput, ALoneEscIsTheEscKeyAfterThePause) {
  Pipe pipe;
  TerminalInput input(pipe.Reader());
  pipe.Write("\x1b");
  const auto start = Clock::now();
  EXPECT_TRUE(Is(input.Next(-1), 27));
  EXPECT_GE(ElapsedMs(start), KeyDecoder::kSequencePauseMs - 5);
}

TEST(TerminalInput, ASequenceSplitAcrossReadsIsOneKey) {
  Pipe pipe;
  TerminalInput input(pipe.Reader());
  std::thread writer([&pipe] {
    pipe.Write("\x1b[1;");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pipe.Write("5C");
  });
  // The joined bytes ESC[1;5C are Ctrl+Right, an extended key: code 0 and scan code 116.
  EXPECT_TRUE(Is(input.Next(-1), 0, 116));
  writer.join();
}

TEST(TerminalInput, BytesAlreadyWaitingAreNeverTakenForThePause) {
  // The rest of a sequence was in the pipe all along while the program was
  // busy for longer than the pause: it still joins the Esc before it.
  Pipe pipe;
  TerminalInput input(pipe.Reader());
  pipe.Write("a\x1b");
  EXPECT_TRUE(Is(input.Next(-1), 'a'));
  pipe.Write("[A");
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * KeyDecoder::kSequencePauseMs));
  // ESC[A is the up arrow, scan code 72.
  EXPECT_TRUE(Is(input.Next(-1), 0, 72));
  pipe.Write("b\x1b");
  EXPECT_TRUE(Is(input.Next(0), 'b'));
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * KeyDecoder::kSequencePauseMs));
  // Written after the long sleep but before Next, so x is waiting when the overdue Esc is looked
  // at. The two join as Alt+X, scan code 45, instead of Esc followed by x.
  pipe.Write("x");
  // What counts is what waits when the Esc is settled, as in a stream of bytes.
  EXPECT_TRUE(Is(input.Next(0), 0, 45));
}

TEST(TerminalInput, AWaitWithoutKeysEndsEmpty) {
  Pipe pipe;
  TerminalInput input(pipe.Reader());
  auto start = Clock::now();
  EXPECT_EQ(input.Next(30).kind, KeyEvent::Kind::kNone);
  EXPECT_GE(ElapsedMs(start), 29);
  // A timeout of 0 only looks and returns.
  EXPECT_EQ(input.Next(0).kind, KeyEvent::Kind::kNone);
  pipe.Write("k");
  EXPECT_TRUE(Is(input.Next(0), 'k'));
}

TEST(TerminalInput, TheEndSettlesWhatIsHeldAndStaysTheEnd) {
  Pipe pipe;
  TerminalInput input(pipe.Reader());
  pipe.Write("a\x1b");
  // With no writer left, the read after the two bytes returns 0, which is how the input learns of
  // its end.
  pipe.CloseWriter();
  EXPECT_TRUE(Is(input.Next(-1), 'a'));
  // The held Esc is given out before the end is reported, so it is not lost.
  EXPECT_TRUE(Is(input.Next(-1), 27));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(input.Next(-1).kind, KeyEvent::Kind::kEndOfInput);
}

TEST(TerminalInput, ANoticeIsHandedOnAndTheWaitGoesOn) {
  Pipe keys;
  Pipe notices;
  int handled = 0;
  TerminalInput input(keys.Reader(), notices.Reader(), [&] {
    char byte;
    // Taking the byte makes the pipe unreadable again; left there, it would trigger the callback
    // on each poll until z arrives, and handled would exceed 1.
    if (::read(notices.Reader(), &byte, 1) == 1) ++handled;
  });
  notices.Write("!");
  std::thread writer([&keys] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    keys.Write("z");
  });
  EXPECT_TRUE(Is(input.Next(-1), 'z'));
  EXPECT_EQ(handled, 1);
  writer.join();
}

}  // namespace
}  // namespace pc
