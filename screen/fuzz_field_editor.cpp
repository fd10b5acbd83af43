// Keys from outside drive one field edit: whatever arrives, the edit ends,
// the text fits the field and nothing outside the field's cells changes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "pc/keystroke.h"
#include "pc/process.h"
#include "pc/testing/fake_host.h"
#include "pc/video_memory.h"
#include "screen/display_state.h"
#include "screen/field_editor.h"
#include "screen/key_reading.h"
#include "screen/windows.h"

namespace {

// A trap ends the process at once, so the fuzzer records the input as a crash.
[[noreturn]] void Fail() { __builtin_trap(); }

// A program exit counts as a failure, because the edit must come back to its caller.
void NoExit(int) { Fail(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  pc::testing::FakeHost& host = pc::testing::ResetMachine({});
  pc::SetExitHandler(&NoExit);
  pc::SetArguments(std::vector<std::string>{"qvlex"});
  screen::ResetWindows();
  screen::ResetDisplayState();
  screen::ResetKeyReading();
  screen::ResetFieldEditor();
  screen::InitScreen();
  screen::InitWindows();

  screen::FieldOptions options;
  options.bytes = {data[0], data[1], data[2]};
  const int max_length = data[3] % 78 + 1;  // room for the brackets as well
  const int row = data[4] % 25 + 1;
  // The closing bracket stays within column 80: length 78 leaves a divisor of 1 and so column 1,
  // while length 1 allows columns 1 to 78.
  const int column = data[5] % (80 - max_length - 1) + 1;
  if ((data[4] & 0x80) != 0) pc::FlipInsertState();
  for (std::size_t i = 6; i < size; ++i) {
    // A zero byte makes the next byte a scan code; as the very last byte it goes in as a plain
    // key.
    if (data[i] == 0 && i + 1 < size) {
      host.Extended(data[++i]);
    } else {
      host.Keys(std::string(1, static_cast<char>(data[i])));
    }
  }

  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) pc::Video().Put(c, r, '#', 0x07);
  const std::vector<std::uint8_t> before(pc::Video().Data(), pc::Video().Data() + pc::Video().Size());

  // Ten characters, so a maximum length below 10 starts the edit with a text that is already too
  // long.
  std::string text = "start text";
  screen::InputField(column, row, text, max_length,
                     screen::MakeKeySet({screen::key::kEsc, screen::key::kUp, screen::key::kDown}), options);
  if (static_cast<int>(text.size()) > max_length) Fail();

  const int last = column + max_length + 1;  // the closing bracket's column
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      if (r == row && c >= column && c <= last) continue;
      // A cell takes two bytes, character first, so row 2, column 3 gives (80 + 2) * 2 = 164;
      // attribute bytes are not compared.
      const std::size_t offset = (static_cast<std::size_t>(r - 1) * 80 + static_cast<std::size_t>(c - 1)) * 2;
      if (pc::Video().Data()[offset] != before[offset]) Fail();
    }
  screen::ResetWindows();
  return 0;
}
