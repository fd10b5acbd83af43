// Drives the console with arbitrary display answers, windows, text and key
// streams: nothing may be written outside video memory and no wait may hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/console.h"
#include "pc/keystroke.h"
#include "pc/testing/fake_host.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"

namespace {

// Hands out the fuzz data from front to back. Once it runs out Byte gives 0 and Text an empty
// view, so an operation cut off in its arguments still runs.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string_view Text(std::size_t n) {
    // A length byte of 200 with 5 bytes left gives a 5-byte view into the fuzzer's own buffer;
    // nothing is copied.
    n = std::min(n, size_ - std::min(at_, size_));
    std::string_view t(reinterpret_cast<const char*>(data_) + at_, n);
    at_ += n;
    return t;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  pc::DisplayProfile profile;
  profile.start_mode = in.Byte() % 8;
  profile.adapter = static_cast<pc::Adapter>(in.Byte() % 4);
  profile.rows = in.Byte();
  auto& host = pc::testing::ResetMachine(profile);
  using pc::KeyEvent;
  // The keys are queued before the first console call, so the reads further down can reach the end
  // of the key input.
  for (int n = in.Byte(); n > 0 && !in.Empty(); --n) {
    const std::uint8_t b = in.Byte();
    if (b == 0xF0) host.ScrollLock();
    else if (b == 0xF1) host.Nothing();
    else if (b == 0xF2) host.Extended(in.Byte());
    else host.Push(KeyEvent::Key(b));
  }
  // Each turn takes at least the byte that picks the operation, so the loop ends.
  while (!in.Empty()) {
    switch (in.Byte() % 12) {
      // A byte less 64 lies between -64 and 191, which gives positions before, on and beyond the
      // screen.
      case 0: pc::console::SetWindow(in.Byte() - 64, in.Byte() - 64, in.Byte() - 64, in.Byte() - 64); break;
      case 1: pc::console::GoTo(in.Byte() - 64, in.Byte() - 64); break;
      case 2: pc::console::Write(in.Text(in.Byte())); break;
      case 3: pc::console::Clear(); break;
      case 4: pc::console::SetTextAttr(in.Byte()); break;
      case 5: pc::console::SetDirectOutput(in.Byte() & 1); break;
      case 6: pc::console::ReadKey(in.Byte()); break;
      case 7: pc::console::KeyPressed(); break;
      case 8: pc::console::ReadLine(in.Text(in.Byte() % 8)); break;
      case 9: pc::bios::SetMode(in.Byte()); break;
      case 10: pc::bios::LoadRomFont(static_cast<pc::bios::Font>(in.Byte() % 3)); break;
      case 11:
        pc::bios::SetCursorPosition(in.Byte(), in.Byte());
        pc::bios::WriteCharAttr(in.Byte(), in.Byte(), static_cast<std::uint16_t>(in.Byte() << 8 | in.Byte()));
        break;
    }
  }
  // The window the console reports always lies on the screen.
  const pc::console::Rect r = pc::console::Window();
  // A mode or font call may have changed the rows after SetWindow, so the bounds are compared with
  // the present row count.
  if (r.left < 1 || r.right > pc::kColumns || r.top < 1 || r.bottom > pc::Video().Rows() || r.left > r.right ||
      r.top > r.bottom)
    __builtin_trap();
  return 0;
}
