// qvdict export hunspell: the dictionary's words as the pair of files
// Hunspell reads (LibreOffice, Firefox, nuspell, KDE's Sonnet): NAME.dic,
// a count line then the words, and NAME.aff, in UTF-8, with TRY from the
// words' letter frequencies and KEY, REP and MAP for the language.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "qvdict/commands.h"
#include "qvdict/run_locks.h"
#include "qvdict/exported_file.h"
#include "qvdict/hunspell_affixes.h"
#include "qvdict/tool_io.h"
#include "spelling/code_page_text.h"
#include "spelling/dictionary_load.h"
#include "spelling/suggest/language.h"
#include "spelling/suggest/word_list.h"

namespace dictionary_tool {
namespace {

// The file's name without its folder and extension.
std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// The UTF-8 characters of the words, most frequent first.
std::string TryLine(const std::vector<std::string>& words) {
  std::map<std::string, std::size_t> counts;
  for (const std::string& w : words) {
    for (std::size_t at = 0; at < w.size();) {
      std::size_t n = 1;
      while (at + n < w.size() && (static_cast<unsigned char>(w[at + n]) & 0xC0) == 0x80) ++n;
      ++counts[w.substr(at, n)];
      at += n;
    }
  }
  std::vector<std::pair<std::size_t, std::string>> order;
  for (const auto& [c, n] : counts) order.emplace_back(n, c);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string line;
  for (const auto& [n, c] : order) line += c;
  return line;
}

}  // namespace

int ExportHunspell(const std::string& dict, const std::string& folder, const std::string& given_name) {
  LoadedDictionary loaded;
  FailOnError(loaded.Load(dict, RunLockNotices()));
  std::vector<std::string> words;
  suggest::WordList cp865;
  FailOnError(loaded.Walk([&](int, std::string_view, std::string_view word) {
    cp865.Add(word);
    std::string utf8 = Utf8Of(word);
    // A slash in a word would start its flags.
    for (std::size_t at = 0; (at = utf8.find('/', at)) != std::string::npos; at += 2) utf8.insert(at, "\\");
    words.push_back(std::move(utf8));
  }));
  const std::string name = given_name.empty() ? BaseName(dict) : given_name;
  const HunspellLanguage& language = HunspellLanguageNamed(suggest::GuessLanguage(cp865).name);

  std::string dic = std::to_string(words.size()) + "\n";
  for (const std::string& w : words) dic += w + "\n";
  std::string aff = "# Made by qvdict export hunspell from " + dict + "\nSET UTF-8\n";
  aff += "TRY " + TryLine(words) + "\n";
  aff += "KEY " + std::string(language.keyboard) + "\n";
  aff += "WORDCHARS '-\n";
  // A misspelt word split in two stored ones (com mutating, tran salt) is
  // seldom what was meant, yet Hunspell ranks it first; the run-together
  // words people do write are among the language's REP lines.
  aff += "NOSPLITSUGS\n";
  if (!language.replacements.empty()) {
    aff += "REP " + std::to_string(language.replacements.size()) + "\n";
    for (const Replacement& r : language.replacements) aff += "REP " + std::string(r.from) + " " + std::string(r.to) + "\n";
  }
  if (!language.maps.empty()) {
    aff += "MAP " + std::to_string(language.maps.size()) + "\n";
    for (const std::string_view m : language.maps) aff += "MAP " + std::string(m) + "\n";
  }
  const std::string base = folder + "/" + name;
  if (const int code = WriteExportedFile(base + ".aff", aff); code != 0) FailOnFile(base + ".aff", code);
  if (const int code = WriteExportedFile(base + ".dic", dic); code != 0) FailOnFile(base + ".dic", code);
  Out("Hunspell dictionary " + base + ".dic and .aff written with " + std::to_string(words.size()) + " words\n");
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool
