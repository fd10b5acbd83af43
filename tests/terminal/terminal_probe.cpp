// A small program on the machine, for checking the terminal and headless
// hosts end to end: a double frame with a title in colour, a status line, and
// a cursor that changes its shape with the insert state.
//   Esc ends with exit code 0, 'q' with 3, 'r' returns 4 from main, 'b' beeps,
//   'f' ends through a fatal signal, 'e' through an exception nobody catches,
//   'p' keeps the program busy for a while; every other key is shown on the
//   status line.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "pc/boot.h"
#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "pc/process.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"

namespace {

void Frame(int left, int top, int right, int bottom, const std::string& title, std::uint8_t attribute) {
  pc::VideoMemory& video = pc::Video();
  for (int c = left + 1; c < right; ++c) {
    video.Put(c, top, 0xCD, attribute);
    video.Put(c, bottom, 0xCD, attribute);
  }
  for (int r = top + 1; r < bottom; ++r) {
    video.Put(left, r, 0xBA, attribute);
    video.Put(right, r, 0xBA, attribute);
    for (int c = left + 1; c < right; ++c) video.Put(c, r, ' ', attribute);
  }
  video.Put(left, top, 0xC9, attribute);
  video.Put(right, top, 0xBB, attribute);
  video.Put(left, bottom, 0xC8, attribute);
  video.Put(right, bottom, 0xBC, attribute);
  const int start = left + (right - left + 1 - static_cast<int>(title.size())) / 2;
  for (std::size_t i = 0; i < title.size(); ++i)
    video.Put(start + static_cast<int>(i), top, static_cast<std::uint8_t>(title[i]), 0x1E);
}

void Status(const std::string& last) {
  pc::console::SetTextAttr(0x07);
  pc::console::GoTo(1, 10);
  std::string line = std::string("Insert ") + (pc::InsertState() ? "on " : "off") + "  Scroll " +
                     (pc::ScrollLockState() ? "on " : "off") + "  Rows " + std::to_string(pc::Video().Rows()) +
                     "  Mode " + std::to_string(pc::bios::CurrentMode()) + "  Last " + last;
  line.resize(79, ' ');
  pc::console::Write(line);
  pc::bios::SetCursorShape(pc::InsertState() ? 0x0407 : 0x0607);
  pc::console::GoTo(5, 12);
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): the uncaught exception of 'e' is the point
int main(int argc, char** argv) {
  pc::Boot(argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::printf("terminal_probe: keys on a framed screen\n");
      return 0;
    }
  Frame(10, 2, 50, 8, " Probe ", 0x1A);
  pc::console::SetTextAttr(0x1A);
  pc::console::GoTo(12, 4);
  pc::console::Write("\x18\x19\x1b\x11 \x9b\x9d\xaf");
  Status("none");
  for (;;) {
    const std::uint8_t key = pc::console::ReadKey(27);
    std::string last;
    if (key == 0) {
      last = "X" + std::to_string(pc::console::ReadKey(0));
    } else if (key == 27) {
      pc::Exit(0);
    } else if (key == 'q') {
      pc::Exit(3);
    } else if (key == 'r') {
      return 4;
    } else if (key == 'b') {
      pc::console::Beep();
      last = "beep";
    } else if (key == 'f') {
      std::raise(SIGTERM);
    } else if (key == 'p') {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      last = "pause";
    } else if (key == 'e') {
      throw std::runtime_error("uncaught");
    } else {
      last = "K" + std::to_string(key);
    }
    Status(last);
  }
}
