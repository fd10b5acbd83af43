#include "qvdict/hunspell_affixes.h"

#include <array>

namespace dictionary_tool {
namespace {

// A Norwegian typing on a keyboard without æ, ø and å writes ae, oe and aa.
constexpr std::array<Replacement, 6> kNorwegianReplacements = {{
    {"aa", "\xC3\xA5"}, {"oe", "\xC3\xB8"}, {"ae", "\xC3\xA6"},
    {"o", "\xC3\xB8"},  {"a", "\xC3\xA5"},  {"e", "\xC3\xA6"},
}};
constexpr std::array<std::string_view, 3> kNorwegianMaps = {"a\xC3\xA5\xC3\xA6", "o\xC3\xB8\xC3\xB6",
                                                            "e\xC3\xA9"};

// A German one writes ae, oe, ue and ss.
constexpr std::array<Replacement, 4> kGermanReplacements = {{
    {"ae", "\xC3\xA4"}, {"oe", "\xC3\xB6"}, {"ue", "\xC3\xBC"}, {"ss", "\xC3\x9F"},
}};
constexpr std::array<std::string_view, 4> kGermanMaps = {"a\xC3\xA4", "o\xC3\xB6", "u\xC3\xBC",
                                                         "s\xC3\x9F"};

// Hunspell tries these before any other change, so they put first the
// commonest English slips that its own order ranks behind a letter left out
// (cabint: cabin before cabinet): words run together (no split is suggested
// otherwise: see NOSPLITSUGS in export_hunspell.cpp), an ending short of a
// letter (connectd, churchs, directy, containg), a double consonant typed
// once (scaning, aded). "_" is a space, "^" and "$" the word's ends.
constexpr std::array<Replacement, 33> kEnglishReplacements = {{
    {"^alot$", "a_lot"},       {"^aswell$", "as_well"},     {"^infact$", "in_fact"},
    {"^incase$", "in_case"},   {"^atleast$", "at_least"},   {"^eachother$", "each_other"},
    {"^inspite$", "in_spite"}, {"^ofcourse$", "of_course"}, {"^everytime$", "every_time"},
    {"^alittle$", "a_little"}, {"^infront$", "in_front"},   {"^thankyou$", "thank_you"},
    {"d$", "ed"},              {"hs$", "hes"},              {"y$", "ly"},
    {"g$", "ing"},             {"l", "ll"},                 {"n", "nn"},
    {"r", "rr"},               {"s", "ss"},                 {"t", "tt"},
    {"c", "cc"},               {"m", "mm"},                 {"p", "pp"},
    {"d", "dd"},               {"f", "ff"},                 {"g", "gg"},
    {"f", "ph"},               {"ph", "f"},                 {"shun", "tion"},
    {"ance", "ence"},          {"ence", "ance"},            {"ite", "ight"},
}};

const HunspellLanguage kNorwegian{"qwertyuiop\xC3\xA5|asdfghjkl\xC3\xB8\xC3\xA6|zxcvbnm", kNorwegianReplacements,
                                  kNorwegianMaps};
const HunspellLanguage kGerman{"qwertzuiop\xC3\xBC|asdfghjkl\xC3\xB6\xC3\xA4|yxcvbnm", kGermanReplacements,
                               kGermanMaps};
const HunspellLanguage kEnglish{"qwertyuiop|asdfghjkl|zxcvbnm", kEnglishReplacements, {}};

}  // namespace

const HunspellLanguage& HunspellLanguageNamed(std::string_view name) {
  if (name == "no") return kNorwegian;
  if (name == "de") return kGerman;
  return kEnglish;
}

}  // namespace dictionary_tool
