// The run state of one maintenance run, from the form to the final report,
// and the ways a run writes to its window and ends.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "pc/file_replacement.h"
#include "pc/files.h"

namespace maintenance {

inline constexpr std::size_t kNameFieldLength = 58;

enum class Layout { kOneFile, kTenFiles };

struct RunState {
  std::string source_name = "QV_MAIN.LEX";
  std::string target_name = "QV_MAIN.LEX";
  std::string run_mode = "A";
  std::string change_name = "QV_AUX.DIC";
  bool source_is_main = false;
  bool target_is_main = false;
  bool no_old_dictionary = false;
  // The target is the source: the new dictionary replaces the source.
  bool temporary_target = false;
  // The target existed and is not the source: it is replaced, and kept as
  // its backup.
  bool replacing_target = false;
  // How the new dictionary takes the place of the file it replaces; the
  // target name above is the temporary it is written into.
  pc::FileReplacement replacement;
  std::uint32_t input_word_count = 0;
  Layout layout = Layout::kOneFile;
  dictionary::MainDictReader main_reader;
  dictionary::AuxDictReader aux_reader;
  dictionary::MainDictWriter writer;
  pc::TextReader change_file;
  // The target the run replaces (not the source), kept open for its lock.
  pc::File replaced_target;
  int window = 0;
};

// The state of the run now going on; looked up for every word, so inline.
extern RunState* current_run;
inline RunState& Run() { return *current_run; }
// A fresh run state (tests, and the start of a run).
void ResetRun();

inline char Mode() { return Run().run_mode.empty() ? ' ' : Run().run_mode[0]; }
// The rows that move with the layout.
inline int MergeRow() { return Run().layout == Layout::kOneFile ? 8 : 17; }
inline int ReportRow() { return Run().layout == Layout::kOneFile ? 11 : 20; }

// Window-relative go-to (ignored outside the window), then text at the cursor.
void WriteAt(int column, int row, std::string_view text);
void Write(std::string_view text);
void WriteLine(std::string_view text = {});
// Blanks the window's row; the cursor goes to its start.
void ClearRow(int row);
std::string Number(long long value);
// "IO error N on file NAME"; where the failure was that of a folder the name
// needed (one that could not be listed or looked up), "on folder F of file
// NAME".
std::string IoErrorOnFile(int code, std::string_view name);

// Shows " - press Enter" behind the line just written (or behind the cursor;
// on the next row where there is no room) and waits for the Enter key; at
// the end of the key input it goes on. With an error number the system's
// reason for it stands in front of "press Enter".
void WaitForEnter(int io_code = 0);
// The end of every run but Esc: normal cursor, cursor below the window's
// frame, exit code 0.
[[noreturn]] void EndRun();
// A file's failure that ends the run where the openings' messages stand.
[[noreturn]] void EndWithFileError(int code, const std::string& name);
// "IO error N writing file NAME" for the dictionary that could not be
// written (its name completed), a wait for Enter and the end.
[[noreturn]] void EndWithWriteError(const dictionary::EngineError& error);
std::string WriteErrorMessage(int io_code, const std::string& file_name);
// A message at the cursor (on the next row when the cursor's row already
// holds text before it), a new line, and the end: after a wait for Enter
// when asked, whose hint gives the reason for io_code.
[[noreturn]] void EndWithMessage(std::string_view text, bool wait, int io_code = 0);
// A "** " message at the cursor (on a row of its own, as above) and the end
// at once; the reason for io_code behind it (or on the next row), and the
// new line only where the message has one.
[[noreturn]] void EndAtOnce(std::string_view text, bool new_line, int io_code = 0);

}  // namespace maintenance
