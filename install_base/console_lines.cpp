#include "install_base/console_lines.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "install_base/run_end.h"
#include "pc/console.h"
#include "pc/error_reason.h"
#include "screen/installer_screen.h"
#include "screen/wait_hint.h"

namespace installer {
namespace {

constexpr std::size_t kMaxText = 80;
constexpr std::uint8_t kEnter = 13;

std::string_view Cut(std::string_view text) { return text.substr(0, kMaxText); }

char Upper(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return static_cast<char>(c);
}

// Reads one key code; an extended key (0 and its scan code) is taken whole
// and skipped, so that a scan code never answers for a letter.
std::uint8_t ReadPlainKey(std::uint8_t at_end) {
  for (;;) {
    const std::uint8_t c = pc::console::ReadKey(at_end);
    if (c != 0) return c;
    pc::console::ReadKey(at_end);
  }
}

std::string fatal_note;
std::function<void()> fatal_cleanup;

}  // namespace

void SetFatalErrorNote(std::string note) { fatal_note = std::move(note); }
void SetFatalErrorCleanup(std::function<void()> cleanup) { fatal_cleanup = std::move(cleanup); }

void FatalError(std::string_view message) { FatalError(message, {}); }

void FatalError(std::string_view message, std::string_view reason) {
  if (fatal_cleanup) std::exchange(fatal_cleanup, nullptr)();
  screen::ClearScreen();
  pc::console::WriteLine();
  pc::console::Write(Cut(message));
  if (!fatal_note.empty()) {
    pc::console::WriteLine();
    pc::console::Write(Cut(fatal_note));
  }
  screen::WriteWaitHint(reason.empty() ? std::string(screen::kPressEnter)
                                       : std::string(reason) + " - " + std::string(screen::kPressEnter));
  pc::console::WriteLine();
  pc::console::ReadLine("");
  EndRun(1);
}

bool AskYesNo(std::string_view question, char default_letter) {
  const char fallback = Upper(static_cast<std::uint8_t>(default_letter));
  pc::console::Write(Cut(question));
  pc::console::Write(" (Y/N/<Enter> for ");
  pc::console::Write(std::string(1, default_letter));
  pc::console::Write(") ");
  pc::console::Flush();
  // When the keys have run out, Enter takes the default; without a usable
  // default the answer is N.
  const std::uint8_t at_end = (fallback == 'Y' || fallback == 'N') ? kEnter : 'N';
  char answer = 0;
  do {
    std::uint8_t c = ReadPlainKey(at_end);
    if (c == kEnter) c = static_cast<std::uint8_t>(default_letter);
    answer = Upper(c);
  } while (answer != 'Y' && answer != 'N');
  pc::console::WriteLine(std::string(1, answer));
  return answer == 'Y';
}

char AskLetter(std::string_view prompt, std::string_view letters) {
  letters = Cut(letters);
  pc::console::Write(Cut(prompt));
  pc::console::Flush();
  // When the keys have run out: Q (quit) where it is offered, else N, else
  // the first letter a key can give, so that the wait ends the way that
  // writes nothing new. A small letter is never given: keys become capitals.
  char fallback = 0;
  for (char preferred : {'Q', 'N'}) {
    if (fallback == 0 && letters.find(preferred) != std::string_view::npos) fallback = preferred;
  }
  for (char letter : letters) {
    if (fallback == 0 && letter != 0 && Upper(static_cast<std::uint8_t>(letter)) == letter) fallback = letter;
  }
  for (;;) {
    const char c = Upper(ReadPlainKey(static_cast<std::uint8_t>(fallback == 0 ? 27 : fallback)));
    if (c != 0 && letters.find(c) != std::string_view::npos) return c;
    if (fallback == 0 && pc::console::InputEnded()) return 0;
  }
}

void ClearLineFrom(int column, int row, std::uint8_t attribute) {
  column = std::clamp(column, 1, 80);
  screen::WriteAt(std::string(static_cast<std::size_t>(81 - column), ' '), row, column, attribute);
}

void CentreOnLine(int row, std::uint8_t attribute, std::string_view text) {
  text = Cut(text);
  ClearLineFrom(1, row, attribute);
  screen::WriteAt(text, row, 41 - static_cast<int>(text.size()) / 2, attribute);
}

std::string CentreInField(std::string_view text, char fill, int width) {
  text = Cut(text);
  if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) return std::string(text);
  std::string field(static_cast<std::size_t>(width), fill);
  field.replace((field.size() - text.size()) / 2, text.size(), text);
  return field.substr(0, kMaxText);
}

bool OpenForUpdate(std::string_view name, pc::File& file) {
  return file.Open(name.substr(0, kMaxText), pc::OpenMode::kReadWrite) == 0;
}

std::string UpdateFailureReason(std::string_view name, int code) {
  if (code == EROFS) return "read-only";
  if (code == EACCES) {
    pc::File probe;
    if (probe.Open(name.substr(0, kMaxText), pc::OpenMode::kRead) == 0) return "read-only";
  }
  return pc::ErrorReason(code);
}

}  // namespace installer
