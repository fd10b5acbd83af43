// The Enchant provider: qvdict's dictionaries for every program that checks
// spelling through Enchant. It is a guest in someone else's process: it
// prints nothing, ends nothing, loads nothing before a dictionary is asked
// for, leaves no thread behind a disposed dictionary, and lets no exception
// through its C interface.
#include <enchant-provider.h>
#include <glib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "enchant/dictionary_folders.h"
#include "pc/error_reason.h"
#include "spelling/code_page_text.h"
#include "spelling/error_text.h"
#include "spelling/folded_word.h"
#include "spelling/index_cache.h"
#include "spelling/line_encoding.h"
#include "spelling/personal_list.h"
#include "spelling/speller.h"
#include "spelling/text_words.h"
#include "spelling/word_judgement.h"

namespace {

using enchant_qvdict::OfferedDictionary;

constexpr std::size_t kSuggestions = 10;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::vector<OfferedDictionary> Offered() {
  return enchant_qvdict::OfferedDictionaries(enchant_qvdict::DictionaryFolders(
      Environment("QVDICT_PATH"), Environment("XDG_DATA_HOME"), Environment("HOME")));
}

struct Dictionary {
  // Of one thread: no worker thread outlives the dictionary, and the
  // speller, made after them, ends before them.
  dictionary_tool::WorkerThreads workers{1};
  std::unique_ptr<dictionary_tool::Speller> speller;
  dictionary_tool::PersonalList personal;
  std::unordered_set<std::string> session;  // folded
};

Dictionary* Of(EnchantDict* me) { return static_cast<Dictionary*>(me->user_data); }

// Whether a word (UTF-8, as Enchant cut it) is spelt right: each word that
// `qvdict check` would find in it is held by the dictionary, the personal
// list or the session.
bool Correct(Dictionary& d, std::string_view utf8) {
  const dictionary_tool::WordJudge judge(
      [&d](std::string_view folded) {
        const std::string word(folded);
        if (d.session.count(word) != 0) return true;
        if (d.personal.MarksWrong(word)) return false;
        return d.speller->HoldsFolded(word) || d.personal.Holds(word);
      },
      d.speller->Language());
  bool any = false, all = true;
  dictionary_tool::ForEachJudgedWord(
      utf8, dictionary_change::Encoding::kUtf8, [&judge](std::string_view word) { return judge.Passes(word); },
      [&](std::string_view, std::string_view, bool passed) {
        any = true;
        all = all && passed;
      });
  // Nothing of the dictionaries' letters in it: no word of theirs.
  return any && all;
}

int Check(EnchantDict* me, const char* const word, size_t len) {
  try {
    return Correct(*Of(me), std::string_view(word, len)) ? 0 : 1;
  } catch (...) {
    enchant_dict_set_error(me, "qvdict: not enough memory to check a word");
    return -1;
  }
}

char** Suggest(EnchantDict* me, const char* const word, size_t len, size_t* out_n) {
  *out_n = 0;
  try {
    const std::optional<std::string> cp865 =
        dictionary_tool::CodePage865Of(std::string_view(word, len), dictionary_change::Encoding::kUtf8);
    if (!cp865 || cp865->empty()) return nullptr;
    Dictionary& d = *Of(me);
    std::vector<std::string> found = d.speller->Suggest(*cp865, kSuggestions);
    // A word the list marks wrong is never offered.
    std::erase_if(found, [&](const std::string& s) { return d.personal.MarksWrong(dictionary_tool::FoldedWord(s)); });
    if (found.empty()) return nullptr;
    char** list = g_new0(char*, found.size() + 1);
    for (const std::string& s : found) list[(*out_n)++] = g_strdup(dictionary_tool::Utf8Of(s).c_str());
    return list;
  } catch (...) {
    enchant_dict_set_error(me, "qvdict: not enough memory to suggest");
    return nullptr;
  }
}

// The word taken as right in the personal list, or (Enchant's remove, and
// the like) marked wrong there ("word/!"), so that every front end judges
// it so; and the list saved.
void ChangeList(EnchantDict* me, std::string_view word, bool wrong) {
  try {
    Dictionary& d = *Of(me);
    if (d.personal.Path().empty()) {
      enchant_dict_set_error(me, "qvdict: no personal list (HOME is not set)");
      return;
    }
    if (!(wrong ? d.personal.MarkWrong(word) : d.personal.Add(word))) {
      enchant_dict_set_error(me, "qvdict: no word a personal list can hold");
      return;
    }
    if (const dictionary_tool::ListError e = d.personal.Save()) enchant_dict_set_error(me, e.Message().c_str());
  } catch (...) {
    enchant_dict_set_error(me, "qvdict: not enough memory to change the personal list");
  }
}

void AddToPersonal(EnchantDict* me, const char* const word, size_t len) { ChangeList(me, {word, len}, false); }
void AddToExclude(EnchantDict* me, const char* const word, size_t len) { ChangeList(me, {word, len}, true); }

void AddToSession(EnchantDict* me, const char* const word, size_t len) {
  try {
    if (const auto cp865 =
            dictionary_tool::CodePage865Of(std::string_view(word, len), dictionary_change::Encoding::kUtf8))
      Of(me)->session.insert(dictionary_tool::FoldedWord(*cp865));
  } catch (...) {
    enchant_dict_set_error(me, "qvdict: not enough memory to add a word");
  }
}

int IsWordCharacter(EnchantDict*, uint32_t uc, size_t n) {
  // Apostrophes and hyphens inside a word, as check takes them; letters
  // and digits anywhere.
  if (uc == '\'' || uc == 0x2019 || uc == '-') return n == 1 ? 1 : 0;
  return g_unichar_isalnum(static_cast<gunichar>(uc)) ? 1 : 0;
}

const char* ExtraWordCharacters(EnchantDict*) { return "'\xE2\x80\x99-"; }

EnchantDict* RequestDict(EnchantProvider* me, const char* const tag) {
  try {
    const std::string path = enchant_qvdict::DictionaryOfTag(Offered(), tag);
    if (path.empty()) return nullptr;
    auto d = std::make_unique<Dictionary>();
    std::optional<dictionary::EngineError> error;
    d->speller = dictionary_tool::Speller::Load(
        path, error, d->workers, "",
        dictionary_tool::IndexCacheFolder(Environment("XDG_CACHE_HOME"), Environment("HOME")));
    if (!d->speller) {
      enchant_provider_set_error(me, dictionary_tool::ErrorText(*error).c_str());
      return nullptr;
    }
    if (const std::string list = dictionary_tool::DefaultPersonalList(path, Environment("XDG_CONFIG_HOME"), Environment("HOME"));
        !list.empty()) {
      if (const dictionary_tool::ListError e = d->personal.Load(list)) {
        enchant_provider_set_error(me, e.Message().c_str());
        return nullptr;
      }
    }
    EnchantDict* dict = g_new0(EnchantDict, 1);
    dict->user_data = d.release();
    dict->check = Check;
    dict->suggest = Suggest;
    dict->add_to_personal = AddToPersonal;
    dict->add_to_session = AddToSession;
    dict->add_to_exclude = AddToExclude;
    dict->is_word_character = IsWordCharacter;
    dict->get_extra_word_characters = ExtraWordCharacters;
    return dict;
  } catch (...) {
    enchant_provider_set_error(me, "qvdict: not enough memory to load the dictionary");
    return nullptr;
  }
}

void DisposeDict(EnchantProvider*, EnchantDict* dict) {
  delete Of(dict);
  g_free(dict);
}

int DictionaryExists(EnchantProvider*, const char* const tag) {
  try {
    return enchant_qvdict::DictionaryOfTag(Offered(), tag).empty() ? 0 : 1;
  } catch (...) {
    return 0;
  }
}

char** ListDicts(EnchantProvider*, size_t* out_n) {
  *out_n = 0;
  try {
    const std::vector<OfferedDictionary> offered = Offered();
    if (offered.empty()) return nullptr;
    char** list = g_new0(char*, offered.size() + 1);
    for (const OfferedDictionary& d : offered) list[(*out_n)++] = g_strdup(d.tag.c_str());
    return list;
  } catch (...) {
    return nullptr;
  }
}

const char* Identify(EnchantProvider*) { return "qvdict"; }
const char* Describe(EnchantProvider*) { return "qvdict's main dictionaries"; }
void Dispose(EnchantProvider* me) { g_free(me); }

}  // namespace

extern "C" EnchantProvider* init_enchant_provider() {
  EnchantProvider* provider = g_new0(EnchantProvider, 1);
  provider->dispose = Dispose;
  provider->request_dict = RequestDict;
  provider->dispose_dict = DisposeDict;
  provider->dictionary_exists = DictionaryExists;
  provider->identify = Identify;
  provider->describe = Describe;
  provider->list_dicts = ListDicts;
  return provider;
}
