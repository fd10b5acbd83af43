#include "help/help_file_writer.h"

#include <array>
#include <string>
#include <utility>

#include "install_base/console_lines.h"
#include "pc/console.h"
#include "pc/file_replacement.h"
#include "screen/installer_screen.h"

namespace help {
namespace {

struct IndexEntry {
  std::uint32_t offset = 0;
  std::uint16_t length = 0;
};

// QV.HLP is replaced by a rename when the new one is complete; it is
// rebuilt from QV.TXT at any time, so no backup is kept, and a hard link
// elsewhere keeps the old text.
pc::FileReplacement replacement;
pc::File help_file;
std::array<IndexEntry, 256> help_index{};
// Counted here, never asked of the file: it is what the index must describe.
std::uint32_t current_offset = kIndexSize;
int page_line_count = 1;
std::uint8_t current_section = kNoSection;
std::uint16_t longest_section = 0;

std::size_t WriteThroughFile(pc::File& file, const void* data, std::size_t count) {
  return file.Write(data, count);
}
ByteWriter byte_writer = WriteThroughFile;

std::array<std::uint8_t, kIndexSize> EncodedIndex() {
  std::array<std::uint8_t, kIndexSize> bytes{};
  for (std::size_t n = 0; n < help_index.size(); ++n) {
    std::uint8_t* entry = &bytes[6 * n];
    const std::uint32_t offset = help_index[n].offset;
    const std::uint16_t length = help_index[n].length;
    entry[0] = static_cast<std::uint8_t>(offset);
    entry[1] = static_cast<std::uint8_t>(offset >> 8);
    entry[2] = static_cast<std::uint8_t>(offset >> 16);
    entry[3] = static_cast<std::uint8_t>(offset >> 24);
    entry[4] = static_cast<std::uint8_t>(length);
    entry[5] = static_cast<std::uint8_t>(length >> 8);
  }
  return bytes;
}

bool WriteAll(const void* data, std::size_t count) {
  const std::size_t written = byte_writer(help_file, data, count);
  return written == count && help_file.Error() == 0;
}

// A short write is retried once on a fresh handle at the end of the file, and
// only with the bytes that did not get there: writing the whole block again
// would double the part that did and shift every later offset of the index.
void GuardedWrite(std::string_view bytes, std::string_view failure) {
  if (bytes.empty()) return;
  std::size_t written = byte_writer(help_file, bytes.data(), bytes.size());
  if (written > bytes.size()) written = bytes.size();
  if (written == bytes.size() && help_file.Error() == 0) return;
  std::string_view rest = bytes.substr(written);
  pc::File again;
  if (again.Open(replacement.NewFileName(), pc::OpenMode::kReadWrite) != 0) installer::FatalError(failure);
  const std::int64_t end = again.Size();
  if (end < 0 || again.Seek(static_cast<std::uint64_t>(end)) != 0) installer::FatalError(failure);
  help_file = std::move(again);
  if (!WriteAll(rest.data(), rest.size())) installer::FatalError(failure);
}

}  // namespace

void CreateHelpFile() {
  help_index = {};
  // A read-only QV.HLP is not replaced, as the system would not overwrite it.
  pc::FileFacts facts;
  if (replacement.Plan(kHelpFileName, "", pc::FileReplacement::Links::kThisName) != 0 ||
      pc::FactsOf(replacement.FileName(), facts) != 0 || facts.read_only)
    installer::FatalError("Unable to write index to indexed help file");
  installer::SetFatalErrorCleanup([] { replacement.RemoveLeftovers(false); });
  if (replacement.Begin() != 0) installer::FatalError("Unable to write index to indexed help file");
  help_file = std::move(replacement.NewFile());
  const auto zeros = EncodedIndex();
  if (!WriteAll(zeros.data(), zeros.size())) {
    installer::FatalError("Unable to write index to indexed help file");
  }
  current_offset = kIndexSize;
  page_line_count = 1;
  current_section = kNoSection;
  longest_section = 0;
}

void WriteOutputLine(std::string_view text) {
  GuardedWrite(text, "Error writing text to indexed help file");
  GuardedWrite(std::string_view(&kEndOfLine, 1), "Error writing end of line to indexed help file");
  current_offset += static_cast<std::uint32_t>(text.size()) + 1;
  ++page_line_count;
  if (page_line_count > kLinesPerPage) EndPage();
}

void EndPage() {
  GuardedWrite(std::string_view(&kEndOfPage, 1), "Error writing end of page to indexed help file");
  ++current_offset;
  page_line_count = 1;
}

void EndSection() {
  GuardedWrite(std::string_view(&kEndOfSection, 1),
               "Error writing end of section to indexed help file");
  ++current_offset;
  page_line_count = 1;
}

void OpenSection(std::uint8_t code) {
  current_section = code;
  help_index[code].offset = current_offset;
}

void CloseSection() {
  EndSection();
  IndexEntry& entry = help_index[current_section];
  const std::uint32_t length = current_offset - entry.offset;
  // The index has 16 bits for a length; a longer section cannot be found again.
  if (length > 0xFFFF) {
    installer::FatalError("Help section " + std::to_string(current_section) +
                          " is too long: " + std::to_string(length) + " bytes");
  }
  const auto length16 = static_cast<std::uint16_t>(length);
  if (length16 > longest_section) longest_section = length16;
  entry.length = length16;
}

void ReportLongestSection() {
  screen::ClearScreen();
  pc::console::WriteLine("Longest help section: " + std::to_string(longest_section) + " bytes");
}

void FinishHelpFile() {
  const auto bytes = EncodedIndex();
  if (help_file.Seek(0) != 0 || !WriteAll(bytes.data(), bytes.size())) {
    installer::FatalError("Unable to write index to indexed help file");
  }
  // Synced and closed through the handle it was written through.
  replacement.NewFile() = std::move(help_file);
  if (replacement.Commit() != 0) {
    installer::FatalError(replacement.FailedStep() == pc::FileReplacement::Step::kSync
                              ? "Error closing indexed help file"
                              : "Unable to put the new indexed help file in place");
  }
  installer::SetFatalErrorCleanup(nullptr);
  replacement.RemoveLeftovers(false);
}

int PageLineCount() { return page_line_count; }
std::uint8_t CurrentSection() { return current_section; }
std::uint32_t CurrentOffset() { return current_offset; }
std::uint16_t LongestSection() { return longest_section; }

void SetByteWriter(ByteWriter writer) { byte_writer = writer ? writer : WriteThroughFile; }

void ResetHelpFileWriter() {
  help_file = pc::File();
  replacement = pc::FileReplacement();
  installer::SetFatalErrorCleanup(nullptr);
  help_index = {};
  current_offset = kIndexSize;
  page_line_count = 1;
  current_section = kNoSection;
  longest_section = 0;
  byte_writer = WriteThroughFile;
}

}  // namespace help
