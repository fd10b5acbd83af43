// The commands of qvdict, each given what its command line said and the
// run's worker threads; each returns the exit code, and ends the program
// itself (exit code 2) on an error.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dictionary_change/dictionary_merge.h"
#include "dictionary_change/text_encoding.h"
#include "ispell_pipe/character_offsets.h"
#include "ispell_pipe/qvdict_version.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

using EncodingChoice = std::optional<dictionary_change::Encoding>;

int ListWords(const std::string& dict, bool stored_bytes, WorkerThreads& workers);
int LookUpWords(const std::string& dict, const std::vector<std::string>& words, EncodingChoice from);
// lookup --why: each word judged as check judges it, and how it passed.
// `language` (here and below): a name or tag of the table, empty to let the
// dictionary's name or words tell.
int ExplainWords(const std::string& dict, const std::vector<std::string>& words, EncodingChoice from,
                 const std::string& language);
// Corrections after each missing word (check --suggest), and suggest itself.
struct SuggestionOutput {
  bool wanted = false;
  std::size_t count = 10;
  bool code_page_865 = false;  // else UTF-8
};
// How check prints a missing word: alone, or after its place as
// "FILE:LINE:COLUMN: " (see spelling/gnu_place.h; standard input is "-").
enum class PlaceFormat { kNone, kGnu };
int CheckTexts(const std::string& dict, const std::vector<std::string>& files, bool count, EncodingChoice from,
               const SuggestionOutput& suggest, const std::string& language, PlaceFormat places,
               WorkerThreads& workers);
int SuggestCorrections(const std::string& dict, const std::vector<std::string>& words, std::size_t count,
                       bool code_page_865, EncodingChoice from, const std::string& language, WorkerThreads& workers);
int ShowStatistics(const std::string& dict);
int VerifyDictionary(const std::string& dict);
// Add and delete take word lists; a conversion takes an auxiliary dictionary.
int ChangeDictionary(dictionary_change::MergeMode mode, const std::string& dict, const std::vector<std::string>& lists,
                     EncodingChoice from, WorkerThreads& workers);
int ConvertDictionary(const std::string& aux, const std::string& dict, WorkerThreads& workers);
// The words a damaged dictionary still holds whole, into a new one.
int SalvageDictionary(const std::string& damaged, const std::string& dict, WorkerThreads& workers);
// The ispell pipe on standard input (list_only: the misspelt words of the
// text instead); `personal` empty: the dictionary's default personal list.
int RunIspellPipe(const std::string& dict, const std::string& personal, EncodingChoice encoding, bool list_only,
                  const std::string& language, WorkerThreads& workers,
                  OffsetUnit offsets = OffsetUnit::kCharacters);
// The dictionary as Hunspell's NAME.dic and NAME.aff in the folder (NAME
// empty: the dictionary's own name), and as Vim's spell file.
int ExportHunspell(const std::string& dict, const std::string& folder, const std::string& name);
int ExportVim(const std::string& dict, const std::string& folder);
// The language server on standard input and output, until the client's
// "exit" or the end of its input.
int RunLanguageServer();
// qvdict started with ispell's command line (the arguments after its name).
int RunIspellCommandLine(const std::vector<std::string>& arguments, WorkerThreads& workers);
// qvdict started under the name aspell, with aspell's command line.
int RunAspellCommandLine(const std::vector<std::string>& arguments, WorkerThreads& workers);

}  // namespace dictionary_tool
