#include "installer/configuration_file.h"

#include <array>
#include <cstring>
#include <string>

#include "install_base/console_lines.h"
#include "install_base/editor_executable.h"
#include "install_base/write_lock.h"
#include "install_base/run_end.h"
#include "keyboard/command_list_check.h"
#include "pc/console.h"
#include "pc/error_reason.h"
#include "pc/file_replacement.h"
#include "pc/files.h"

namespace installer {
namespace {

constexpr std::string_view kFileName = "QV.CFG";

constexpr std::string_view kKeyboardMarker = "KEYBOARD INSTALLATION AREA";
constexpr std::string_view kScreenMarker = "SCREEN INSTALLATION AREA";
constexpr std::string_view kMainMarker = "MAIN INSTALLATION AREA";
constexpr std::size_t kListRoom = 1024;
constexpr std::size_t kVersionField = 12;

// A text as the file holds it: its length byte, then its characters.
std::string Prefixed(std::string_view text) {
  std::string bytes(1, static_cast<char>(text.size()));
  bytes += text;
  return bytes;
}

class CheckedWriter {
 public:
  explicit CheckedWriter(pc::File& file, bool all_written) : file_(file), all_written_(all_written) {}

  void Write(const void* bytes, std::size_t count) {
    if (file_.Write(bytes, count) != count) all_written_ = false;
    Note(file_.Error());
  }
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  void Note(int error) {
    if (error != 0) result_ = error;
  }
  bool AllWritten() const { return all_written_; }
  int Result() const { return result_; }

 private:
  pc::File& file_;
  bool all_written_;
  int result_ = 0;
};

// The system's reason for an error number, on the row under the line that
// shows the number.
void ReasonLine(int error) {
  if (const std::string reason = pc::ErrorReason(error); !reason.empty()) pc::console::WriteLine(reason);
}

void ErrorLine(int result) {
  pc::console::WriteLine("*** ERROR <" + std::to_string(result) + "> WRITING " + std::string(kFileName) +
                         " - ERASING FILE");
  ReasonLine(result);
}

// What a failed write leaves, under the line that reports it.
void KeptLine(bool earlier) { pc::console::WriteLine(earlier ? "The old QV.CFG is kept" : "No QV.CFG was written"); }

[[noreturn]] void Abort(std::string_view line, int error, int code) {
  pc::console::WriteLine(line);
  ReasonLine(error);
  pc::console::WriteLine();
  pc::console::WriteLine("INSTALLATION ABORTED");
  EndRun(code);
}

// error: the number of a failed open or read, whose reason follows the line.
[[noreturn]] void Refuse(std::string_view name, std::string_view reason, int code, int error = 0) {
  Abort("**** ERROR " + std::string(name) + " " + std::string(reason) + "  *****", error, code);
}

// Why a list room would corrupt the editor's command list, for the refusal.
std::string_view ListRefusal(keyboard::ListProblem problem) {
  switch (problem) {
    case keyboard::ListProblem::kNone: break;
    case keyboard::ListProblem::kEntryTooLong: return "HAS A KEY SEQUENCE LONGER THAN 6 BYTES";
    case keyboard::ListProblem::kNoEnd: return "HAS A KEYBOARD LAYOUT WITHOUT AN END";
    case keyboard::ListProblem::kTooLongForSize: return "HAS A KEYBOARD LAYOUT TOO LONG FOR QV.EXE";
  }
  return "HAS A DAMAGED KEYBOARD LAYOUT";
}

}  // namespace

bool WriteConfigurationFile(const std::uint8_t* list_buffer) {
  InstallationAreas& areas = Areas();
  const std::string version = Prefixed(("CFG" + EditorVersionText()).substr(0, 11));
  std::array<std::uint8_t, kVersionField> version_field{};
  std::memcpy(version_field.data(), version.data(), version.size());
  // The closing byte behind the list room is the area's own and stays.
  if (list_buffer != nullptr) std::memcpy(areas.keyboard.data() + 2, list_buffer, kListRoom);

  LockForWriting();
  pc::console::WriteLine("Writing Configuration items");
  // Written beside QV.CFG (beside the file a symbolic link leads to) and
  // renamed over it only when complete; a hard link elsewhere keeps the old
  // copy, as QV.EXE can give it again at any time.
  pc::FileReplacement replacement;
  // A QV.CFG that cannot be looked up is neither replaced nor taken for
  // none; whatever stands there stays.
  if (const int planned = replacement.Plan(kFileName, "", pc::FileReplacement::Links::kThisName); planned != 0) {
    ErrorLine(planned);
    KeptLine(false);
    return false;
  }
  const bool earlier = replacement.TheWay() != pc::FileReplacement::Way::kNew;
  // A read-only QV.CFG is not replaced, as the system would not overwrite it.
  if (earlier) {
    pc::File existing;
    const int error = existing.Open(replacement.FileName(), pc::OpenMode::kReadWrite);
    if (error != 0) {
      ErrorLine(error);
      KeptLine(earlier);
      return false;
    }
    existing.Close();
  }
  const int begun = replacement.Begin();
  if (begun != 0) {
    ErrorLine(begun);
    KeptLine(earlier);
    replacement.RemoveLeftovers(false);
    return false;
  }
  CheckedWriter out(replacement.NewFile(),
                    areas.main_offset != 0 && areas.screen_offset != 0 && areas.keyboard_offset != 0);
  out.Write(version_field.data(), version_field.size());
  out.Write(Prefixed(kKeyboardMarker));
  out.Write(areas.keyboard.data() + 2, kListRoom);
  out.Write(Prefixed(kScreenMarker));
  out.Write(areas.screen.data(), areas.screen.size());
  out.Write(Prefixed(kMainMarker));
  out.Write(areas.main.data(), areas.main.size());

  int result = out.Result();
  if (result == 0 && out.AllWritten()) {
    result = replacement.Commit();
    if (result == 0) {
      replacement.RemoveLeftovers(false);
      return true;
    }
    if (replacement.FailedStep() == pc::FileReplacement::Step::kSyncFolder) {
      pc::console::WriteLine("*** ERROR <" + std::to_string(result) + "> WRITING " + std::string(kFileName));
      ReasonLine(result);
      pc::console::WriteLine("The new QV.CFG is in place, but its folder could not be synced");
      return false;
    }
  }
  ErrorLine(result);
  replacement.NewFile().Close();
  replacement.RemoveLeftovers(false);
  if (replacement.TheWay() == pc::FileReplacement::Way::kStraightThrough) {
    pc::console::WriteLine("QV.CFG is no plain file: it may hold part of the configuration");
  } else if (pc::EntryKind left = pc::EntryKind::kNothing;
             pc::KindOf(replacement.NewFileName(), left) != 0 || left != pc::EntryKind::kNothing) {
    pc::console::WriteLine("*** ERROR ERASING " + replacement.NewFileName());
    KeptLine(earlier);
  } else {
    KeptLine(earlier);
  }
  return false;
}

void LoadConfigurationFile(std::string_view name) {
  InstallationAreas& areas = Areas();
  std::array<std::uint8_t, kVersionField> version{};
  std::array<std::uint8_t, 27> marker{};
  std::array<std::uint8_t, kListRoom> list{};

  // "/L QV.CFG" gives the switch no name: the name is the rest of its own argument.
  if (name.empty()) Abort("/L needs the file name right after it: /LQV.CFG", 0, 21);
  // Opened for reading only: the file is never changed, and a read-only one loads.
  pc::File file;
  const bool opened = file.Open(name, pc::OpenMode::kRead) == 0;
  const std::size_t version_read = opened ? file.Read(version.data(), version.size()) : 0;
  const std::string field(version.begin(), version.end());
  if (version_read < version.size() || (field != Prefixed("CFG2.10.004") && field != Prefixed("CFG3.0.010d"))) {
    Refuse(name, "IS NOT A VALID CONFIG FILE", 21, file.Error());
  }
  if (file.Read(marker.data(), marker.size()) < marker.size() ||
      std::string(marker.begin(), marker.end()) != Prefixed(kKeyboardMarker)) {
    Refuse(name, "DOES NOT CONTAIN KEYBOARD LAYOUT", 22, file.Error());
  }
  if (file.Read(list.data(), list.size()) < list.size()) Refuse(name, "HAS INVALID LENGTH", 23, file.Error());
  file.Close();

  if (areas.keyboard_offset == 0) FatalError("Unable to locate keyboard installation area");
  // A list the editor could not read back is refused before the executable
  // is touched: written, it would corrupt the editor's command list.
  const auto list_size = static_cast<std::uint16_t>(areas.keyboard[0] | areas.keyboard[1] << 8);
  // An editor with a list size of 0 reads none of the list: any sound list
  // goes into the room.
  const keyboard::ListProblem problem = keyboard::CheckCommandList(list.data(), list_size);
  const bool unread = list_size == 0 && problem == keyboard::ListProblem::kTooLongForSize;
  if (problem != keyboard::ListProblem::kNone && !unread) Refuse(name, ListRefusal(problem), 23);

  LockForWriting();
  std::memcpy(areas.keyboard.data() + 2, list.data(), list.size());
  if (!WriteArea(areas.keyboard_offset, areas.keyboard.data(), static_cast<std::uint16_t>(areas.keyboard.size()))) {
    FatalError("Error writing to keyboard installation area");
  }
}

}  // namespace installer
