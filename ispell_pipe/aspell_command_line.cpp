/*
 * Turns an argument list written for aspell into the IspellOptions that the ispell command line
 * also fills. The parse goes through the arguments once: one lambda tells whether an argument is a
 * given option, another takes its value and may step the loop on past the next argument. The first
 * argument that cannot be taken ends the parse with an empty result and a message in error. The
 * mode is held apart from the options until the end, so that a command line naming none can be
 * refused. The small functions around it judge the program's name, cut a locale's name down to its
 * language and hold the help text.
 */
#include "ispell_pipe/aspell_command_line.h"

#include "spelling/line_encoding.h"

namespace dictionary_tool {
namespace {

// A language is named as aspell's users name it (nb, nb_NO, en-US, norsk):
// a name with a folder or an extension in it would be a file, which -d is
// for.
bool IsLanguageName(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // The test for empty comes first because front() may not be called on an empty view. The leading
  // letter refuses "../nb" at its dot and "-x" at its dash.
  if (name.empty() || !letter(name.front())) return false;
  for (const char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

bool CalledAsAspell(std::string_view program) {
  const std::size_t slash = program.rfind('/');
  // Only the part after the last slash counts: "/opt/aspell/qvdict" is no match, "./aspell" is,
  // and a name without a slash is compared whole.
  return program.substr(slash == std::string_view::npos ? 0 : slash + 1) == "aspell";
}

std::string AspellUsage() {
  return "qvdict, started as aspell: the ispell pipe over a QV dictionary.\n"
         "Usage: aspell -a [OPTION...]    the pipe (also: aspell pipe)\n"
         "       aspell list [OPTION...]  the misspelt words of standard input, one a line\n"
         "       aspell -v                the version\n"
         "Options:\n"
         "  -l, --lang=LANG      the dictionary of the language LANG (nb, nb_NO, de-DE, norsk, ...) in\n"
         "                       qvdict's dictionary folders; by default the locale's\n"
         "  -d, --master=DICT    the dictionary DICT instead\n"
         "  -p, --personal=FILE  the personal word list (default: qvdict's list of the dictionary)\n"
         "  --encoding=ENC       utf-8, iso-8859-1 or cp865 (default: each line as its bytes show)\n"
         "  --byte-offsets       the pipe's offsets in bytes of the line, not characters\n";
}

std::string LanguageOfLocale(std::string_view locale) {
  // Cut before the comparison below, so that "C.UTF-8" becomes "C" and gives no language. With
  // neither mark found, substr keeps the whole name.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return {};
  return std::string(locale);
}

std::optional<IspellOptions> ParseAspellCommandLine(const std::vector<std::string>& arguments, std::string& error) {
  IspellOptions options;
  std::optional<IspellOptions::Mode> mode;
  std::string encoding;
  const auto take_mode = [&](IspellOptions::Mode m, const std::string& given) {
    // Asking twice for the same run is allowed ("-a pipe"); two different ones ("-a list") are
    // refused, whichever comes first.
    if (mode && *mode != m) {
      error = given + " asks for another run than the one asked for before it";
      return false;
    }
    mode = m;
    return true;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // -X VALUE, -XVALUE, --name=VALUE or --name VALUE.
    const auto value = [&](const char* shortname, const char* longname, std::string& into) {
      const std::string long_option = std::string("--") + longname;
      std::string given;
      // Called only after is() has matched the same names, so what reaches the last branch is
      // --name=VALUE: for "--lang=de-DE" it skips the 6 characters of "--lang" and the "=",
      // leaving "de-DE".
      if ((shortname != nullptr && a == shortname) || a == long_option) {
        if (i + 1 >= arguments.size()) {
          error = "option " + a + " needs a value";
          return false;
        }
        // Moves the outer loop's index, so the value is not read again as an option. It is taken
        // even when it starts with a dash: "-l -x" gives "-x", which IsLanguageName then refuses.
        given = arguments[++i];
      } else if (shortname != nullptr && a.rfind(shortname, 0) == 0 && a.size() > 2 && a[1] != '-') {
        given = a.substr(2);
      } else {
        given = a.substr(long_option.size() + 1);
      }
      // An empty value is refused in every form, since an empty string in the options means that
      // none was given.
      if (given.empty()) {
        error = "option " + long_option + " needs a value";
        return false;
      }
      // A later option replaces an earlier one: "--lang norsk -lnb" leaves "nb".
      into = given;
      return true;
    };
    const auto is = [&](const char* shortname, const char* longname) {
      const std::string long_option = std::string("--") + longname;
      // The long name must end the argument or be followed by "=", so "--language=nb" does not
      // pass for --lang.
      if (a == long_option || a.rfind(long_option + "=", 0) == 0) return true;
      return shortname != nullptr && a.size() >= 2 && a.compare(0, 2, shortname) == 0 && a[1] != '-';
    };
    bool taken = true;
    if (a == "-a" || a == "pipe") {
      taken = take_mode(IspellOptions::Mode::kPipe, a);
    } else if (a == "list") {
      taken = take_mode(IspellOptions::Mode::kList, a);
    } else if (a == "-v" || a == "--version" || a == "version") {
      taken = take_mode(IspellOptions::Mode::kVersion, a);
    } else if (a == "-?" || a == "--help" || a == "help") {
      taken = take_mode(IspellOptions::Mode::kHelp, a);
    } else if (a == "--byte-offsets") {
      options.offsets = OffsetUnit::kBytes;
    } else if (a == "--dont-byte-offsets") {
      options.offsets = OffsetUnit::kCharacters;
    } else if (is("-l", "lang")) {
      taken = value("-l", "lang", options.language);
      if (taken && !IsLanguageName(options.language)) {
        error = options.language + ": not a language's name or tag (such as nb, nb_NO, en-US); -d takes a file";
        taken = false;
      }
    } else if (is("-d", "master")) {
      taken = value("-d", "master", options.dictionary);
    } else if (is("-p", "personal")) {
      taken = value("-p", "personal", options.personal);
    } else if (is(nullptr, "encoding")) {
      taken = value(nullptr, "encoding", encoding);
      if (taken) {
        options.encoding = IspellEncodingNamed(encoding);
        if (!options.encoding) {
          error = "unknown encoding " + encoding + " (utf-8, iso-8859-1 or cp865)";
          taken = false;
        }
      }
    } else {
      error = "aspell's " + a + " is not taken by qvdict (aspell --help shows what is)";
      taken = false;
    }
    if (!taken) return std::nullopt;
  }
  // The mode in IspellOptions starts as kPipe and so cannot show that none was asked for; "-l nb"
  // alone is refused here.
  if (!mode) {
    error = "give -a (the pipe), list (the misspelt words) or -v (the version)";
    return std::nullopt;
  }
  options.mode = *mode;
  return options;
}

}  // namespace dictionary_tool
