/*
 * Turns the help source into wrapped output lines. ConvertHelpText reads line by line and lets the
 * first character choose the handling; text goes through TextStep, which puts in key names and
 * fills the shared pending paragraph, and EmitLine cuts finished lines off its front for the help
 * file writer. A new section, page or key list has to flush pending first, or earlier text would
 * land behind it.
 */
#include "help/help_source_reader.h"

#include <algorithm>
#include <array>

#include "help/help_file_writer.h"
#include "install_base/console_lines.h"
#include "keyboard/command_table.h"
#include "keyboard/key_names.h"
#include "screen/installer_screen.h"

namespace help {
namespace {

constexpr std::size_t kMaxLine = 255;
constexpr std::size_t kMaxNames = 80;
constexpr std::size_t kMaxCountedDigits = 80;
constexpr unsigned long long kLargestNumber = 2147483647;
constexpr std::size_t kKeyListNameColumn = 14;

// The function keys of the list, in the order the editor's users expect:
// F1-F10 plain, shifted, with Ctrl, with Alt, then F11 and F12 in each form.
constexpr std::array<std::uint8_t, 48> kFunctionKeys = {
    59,  60,  61,  62,  63,  64,  65,  66,  67,  68,   //
    84,  85,  86,  87,  88,  89,  90,  91,  92,  93,   //
    94,  95,  96,  97,  98,  99,  100, 101, 102, 103,  //
    104, 105, 106, 107, 108, 109, 110, 111, 112, 113,  //
    133, 134, 135, 136, 137, 138, 139, 140};

int line_width = 60;
std::uint16_t source_line_number = 0;
// The unwritten end of the current paragraph; TextStep leaves it shorter than line_width, so its
// last part waits for more text or a flush.
std::string pending;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes all the digits at position i out of the line; only the first
// `counted` of them make the value. The value stops growing once it is past
// the largest accepted number, so any length is safe.
std::string TakeDigits(std::string& line, std::size_t i, unsigned long long& value,
                       std::size_t counted) {
  std::string digits;
  value = 0;
  while (i < line.size() && IsDigit(line[i])) {
    if (digits.size() < counted) {
      digits += line[i];
      // The test comes before the multiplication, so value stops at 21474836479 at most, which
      // fits and still compares as too large.
      if (value <= kLargestNumber) value = value * 10 + static_cast<unsigned>(line[i] - '0');
    }
    line.erase(i, 1);
  }
  return digits;
}

const std::string& SlotKeys(std::uint8_t code, bool primary) {
  const keyboard::CommandEntry& entry = keyboard::Commands()[code];
  return primary ? entry.primary.keys : entry.secondary.keys;
}

void KeyReferencePass(std::string& line, char marker, bool primary) {
  if (line.find(marker) == std::string::npos) return;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == marker) {
      line.erase(i, 1);
      unsigned long long value = 0;
      const std::string digits = TakeDigits(line, i, value, kMaxCountedDigits);
      if (!digits.empty()) {
        if (value > kLargestNumber) {
          installer::FatalError(std::string(primary ? "illegal primary keystroke code "
                                                    : "illegal secondary keystroke code ") +
                                digits);
        }
        // The code wraps at 256, so a reference to 300 shows the keys of command 44.
        const std::string names =
            keyboard::KeyNames(SlotKeys(static_cast<std::uint8_t>(value % 256), primary));
        std::string replacement =
            names.empty() ? std::string("(None)")
                          : std::string(1, kKeyNamesOpen) + names + std::string(1, kKeyNamesClose);
        if (replacement.size() > kMaxNames) replacement.resize(kMaxNames);
        line.insert(i, replacement);
        if (line.size() > kMaxLine) line.resize(kMaxLine);
      }
    }
    ++i;
  }
}

void Flush() {
  while (!pending.empty()) EmitLine(pending);
}

void TextStep(std::string line) {
  if (line.empty()) return;
  InsertKeyNames(line);
  if (pending.empty()) {
    pending = std::move(line);
  } else {
    pending += ' ';
    pending += line;
    if (pending.size() > kMaxLine) pending.resize(kMaxLine);
  }
  while (pending.size() >= static_cast<std::size_t>(line_width)) EmitLine(pending);
}

void ShowProgress() {
  screen::WriteAt(std::to_string(source_line_number), 1, 30, screen::Colours().text);
}

}  // namespace

std::uint16_t SourceLineNumber() { return source_line_number; }

void ResetHelpSourceReader() {
  line_width = 60;
  source_line_number = 0;
  pending.clear();
}

std::size_t FindBreak(std::string_view text) {
  // Positions counted from 1, as the message's users count columns.
  auto at = [&](std::size_t p) { return p <= text.size() ? text[p - 1] : '\0'; };
  // Starts one column past the width, since a blank there lets a full line stand. With width 60
  // and blanks at 55 and 62, p goes from 61 back to 55 and then to 54, the length returned.
  std::size_t p = static_cast<std::size_t>(line_width) + 1;
  while (p > 1 && at(p) != ' ') --p;
  if (p == 1) {
    installer::FatalError("Line " + std::to_string(source_line_number) +
                          " cannot be broken for wrap");
  }
  while (p > 1 && at(p) == ' ') --p;
  return p;
}

void EmitLine(std::string& text) {
  std::size_t n = text.size();
  if (n > static_cast<std::size_t>(line_width)) n = FindBreak(text);
  WriteOutputLine(std::string_view(text).substr(0, n));
  // One blank goes with the line: after a break at 54, 55 characters are removed. Further blanks
  // of a run stay and begin the next line.
  text.erase(0, std::min(text.size(), n + 1));
}

void InsertKeyNames(std::string& line) {
  KeyReferencePass(line, kPrimaryKeyReference, true);
  KeyReferencePass(line, kSecondaryKeyReference, false);
}

std::uint8_t ReadSectionCode(std::string& rest) {
  unsigned long long value = 0;
  const std::string digits = TakeDigits(rest, 0, value, kMaxLine);
  if (digits.empty()) {
    installer::FatalError("missing command code on input line " +
                          std::to_string(source_line_number));
  }
  if (value > kLargestNumber) {
    installer::FatalError("illegal command code on input line " +
                          std::to_string(source_line_number));
  }
  return static_cast<std::uint8_t>(value % 256);
}

std::string FindCommandForKey(std::string_view keys) {
  const auto& commands = keyboard::Commands();
  for (int code = 0; code < 256; ++code) {
    const keyboard::CommandEntry& entry = commands[code];
    // A code without a name still owns the key: the list shows nothing for it
    // rather than a later command that never gets that key.
    if (entry.primary.keys == keys || entry.secondary.keys == keys) return entry.name;
  }
  return {};
}

void AppendKeyList() {
  for (const std::uint8_t scan : kFunctionKeys) {
    // The braces build a two-character string; a C string would end at the zero byte and lose the
    // scan code.
    const std::string keys{'\0', static_cast<char>(scan)};
    const std::string name = FindCommandForKey(keys);
    if (name.empty()) continue;
    std::string line = std::string(1, kKeyNamesOpen) + keyboard::KeyNames(keys) +
                       std::string(1, kKeyNamesClose);
    // The column counts the bracket bytes: a key name of 2 characters makes 4 and gets 10 blanks.
    // From 14 up the command name follows directly.
    if (line.size() < kKeyListNameColumn) line.resize(kKeyListNameColumn, ' ');
    line += name;
    while (!line.empty()) EmitLine(line);
  }
}

void ConvertHelpText(pc::TextReader& source, int width) {
  line_width = width;
  pending.clear();
  source_line_number = 0;
  std::string line;
  while (!source.AtEnd()) {
    if (source.ReadLine(line, kMaxLine) != 0) installer::FatalError("Error reading text help file");
    ++source_line_number;
    if (source_line_number % 16 == 0) ShowProgress();
    if (line.empty()) {
      Flush();
      // Pending is empty after the flush, so this writes one empty output line.
      EmitLine(pending);
      continue;
    }
    const char mark = line[0];
    std::string rest = line.substr(1);
    switch (mark) {
      case '@': {
        // The flushed text must be counted in the old section before that is closed, and the new
        // one opens only then, as it begins at the writer's current offset. Text behind the code
        // is dropped.
        Flush();
        if (CurrentSection() != kNoSection) CloseSection();
        OpenSection(ReadSectionCode(rest));
        break;
      }
      case '&': {
        // Signed, so text wider than the line gives negative room and gets no blanks; 20
        // characters at width 60 leave 40 and get 20 in front.
        const int room = width - static_cast<int>(rest.size());
        if (room > 0) rest.insert(0, static_cast<std::size_t>(room / 2), ' ');
        TextStep(std::move(rest));
        break;
      }
      case ')':
        Flush();
        TextStep(std::move(rest));
        break;
      case ']':
        Flush();
        // The count is 1 on a page without lines, so no empty page is added, even when the flush
        // has just filled the 15th line and ended the page.
        if (PageLineCount() > 1) EndPage();
        TextStep(std::move(rest));
        break;
      case '|':
        Flush();
        AppendKeyList();
        TextStep(std::move(rest));
        break;
      default:
        TextStep(std::move(line));
        break;
    }
  }
  // No '@' follows the last section, so its text is flushed and its length recorded here, before
  // the longest is reported.
  Flush();
  CloseSection();
  ReportLongestSection();
}

}  // namespace help
