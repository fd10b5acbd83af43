// qvdict export vim: the dictionary as a spell file Vim and Neovim load
// (`:set spelllang=NAME`), made by Vim's own :mkspell from the exported word
// list, and the personal list shared both ways: NAME.utf-8.add, the file
// Vim's zg writes, becomes a link to qvdict's personal list of the
// dictionary, whose lines Vim's format already are.
#include <string>

#include "ispell_pipe/ispell_command_line.h"
#include "qvdict/run_locks.h"
#include "pc/child_program.h"
#include "pc/files.h"
#include "pc/symbolic_link.h"
#include "qvdict/commands.h"
#include "qvdict/exported_file.h"
#include "qvdict/tool_io.h"
#include "spelling/code_page_text.h"
#include "spelling/dictionary_load.h"
#include "spelling/personal_list.h"

namespace dictionary_tool {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Vim's name of the language: the file's name in small letters, without
// its extension and without a region after "_" (Vim reads "nb_no" as the
// language nb in the region no).
std::string VimName(const std::string& dict) {
  std::string name = dict.substr(dict.rfind('/') + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  if (const std::size_t region = name.find('_'); region != std::string::npos && region > 0) name.resize(region);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

pc::ChildResult Vim(const std::string& command) {
  return pc::RunChildProgram({"vim", "-es", "-N", "-u", "NONE", "-i", "NONE", "-c", "set encoding=utf-8", "-c",
                              command, "-c", "qall!"});
}

// The words a file Vim wrote before (NAME.utf-8.add, no link yet) holds,
// taken into qvdict's list, so that the link loses none of them: the whole
// file, every line as it stands, where qvdict has no list yet; else its
// words and its wrong marks.
void TakeInVimsWords(const std::string& add, const std::string& personal, PersonalList& list) {
  if (!list.Exists()) {
    std::string bytes;
    if (const int code = ReadWholeFile(add, bytes); code != 0) FailOnFile(add, code);
    if (const int code = pc::CreateFolders(personal.substr(0, personal.rfind('/'))); code != 0)
      FailOnFile(personal, code);
    if (const int code = WriteExportedFile(personal, bytes); code != 0) FailOnFile(personal, code);
    if (const ListError e = list.Load(personal)) Fail(e.Message());
    return;
  }
  PersonalList vims;
  if (const ListError e = vims.Load(add)) Fail(e.Message());
  for (const std::string& w : vims.Words()) list.Add(w);
  for (const std::string& w : vims.WrongWords()) list.MarkWrong(Utf8Of(w));
}

}  // namespace

int ExportVim(const std::string& dict, const std::string& folder) {
  LoadedDictionary loaded;
  FailOnError(loaded.Load(dict, RunLockNotices()));
  const std::string name = VimName(dict);
  const std::string base = folder + "/" + name;
  std::string words = "/encoding=utf-8\n";
  std::size_t count = 0;
  FailOnError(loaded.Walk([&](int, std::string_view, std::string_view word) {
    AppendUtf8Of(word, words);
    words += '\n';
    ++count;
  }));
  if (const int code = pc::CreateFolders(folder); code != 0) FailOnFile(folder, code);
  const std::string list_file = base + ".txt";
  if (const int code = WriteExportedFile(list_file, words); code != 0) FailOnFile(list_file, code);

  // The personal list: qvdict's file, and Vim's name a link to it.
  const std::string personal =
      DefaultPersonalList(dict, Environment("XDG_CONFIG_HOME"), Environment("HOME"));
  if (personal.empty()) Fail("no personal list: set HOME");
  const std::string add = base + ".utf-8.add";
  PersonalList list;
  if (const ListError e = list.Load(personal)) Fail(e.Message());
  int error = 0;
  const std::string target = pc::LinkTarget(add, error);
  if (error != 0) FailOnFile(add, error);
  pc::EntryKind kind = pc::EntryKind::kNothing;
  if (const int code = pc::KindOf(add, kind); code != 0) FailOnFile(add, code);
  if (target.empty() && kind == pc::EntryKind::kFile) TakeInVimsWords(add, personal, list);
  if (!target.empty() && target != personal) {
    Fail(add + ": a link to " + target + ", not to qvdict's list " + personal +
         "; remove it, and export again to share qvdict's list");
  }
  if (list.HasUnsaved() || !list.Exists()) {
    if (!list.Exists()) {
      if (const int code = pc::CreateFolders(personal.substr(0, personal.rfind('/'))); code != 0)
        FailOnFile(personal, code);
      if (const int code = WriteExportedFile(personal, ""); code != 0) FailOnFile(personal, code);
    }
    if (const ListError e = list.Save()) Fail(e.Message());
  }
  if (target.empty()) {
    if (const int code = pc::PlaceSymbolicLink(personal, add); code != 0) FailOnFile(add, code);
  }

  const std::string made = base + ".utf-8.spl";
  if (!pc::ProgramOnPath("vim")) {
    Out("Word list " + list_file + " written with " + std::to_string(count) + " words; " + add + " leads to " +
        personal + ".\nVim is not installed here; in Vim, run:\n  :mkspell! " + base + " " + list_file + "\n");
    FinishOutput();
    return 0;
  }
  const pc::ChildResult spell = Vim("mkspell! " + base + " " + list_file);
  bool there = false;
  if (!spell.started || spell.exit_code != 0 || pc::FileExists(made, there) != 0 || !there)
    Fail("vim's :mkspell did not make " + made + (spell.output.empty() ? "" : ":\n" + spell.output));
  // Vim reads NAME.utf-8.add.spl, not the list itself: made again from the
  // list as it stands now, words other programs added included.
  const pc::ChildResult added = Vim("mkspell! " + add);
  if (!added.started || added.exit_code != 0) Fail("vim's :mkspell did not take " + add + ":\n" + added.output);
  Out("Vim spell file " + made + " made with " + std::to_string(count) + " words; " + add + " leads to " +
      personal + ".\nIn Vim: :set spell spelllang=" + name + " spellfile=" + add + "\n");
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool
