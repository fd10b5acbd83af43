// qvdict under the name aspell (a link so named, found first on the PATH of
// one editor only), for the editors that start aspell itself, Kakoune's
// spell checker among them: -a or pipe, list, -l LANG / --lang=LANG (the
// dictionary of that language), -d DICT / --master=DICT, -p FILE /
// --personal=FILE, --encoding=ENC, --byte-offsets (the pipe's offsets in
// bytes, not characters), -v / --version and --help. Any other option is
// refused by name: a setting of aspell's that qvdict would let be is one the
// user asked for in vain.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ispell_pipe/ispell_command_line.h"

namespace dictionary_tool {

// Whether the program was started under the name aspell (argv[0], any
// folder before it).
bool CalledAsAspell(std::string_view program);

// The arguments after the program's name; an empty result and `error` set
// when they cannot be taken.
std::optional<IspellOptions> ParseAspellCommandLine(const std::vector<std::string>& arguments, std::string& error);

// The language a locale's name gives as aspell takes it (nb_NO.UTF-8 and
// nb_NO@euro: nb_NO); empty for C, POSIX or none.
std::string LanguageOfLocale(std::string_view locale);

// What --help prints.
std::string AspellUsage();

}  // namespace dictionary_tool
