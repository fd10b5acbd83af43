// qvdict: looks inside the QV editor's main dictionaries, checks texts
// against them and maintains them from the command line.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "pc/files.h"
#include "spelling/code_page_text.h"
#include "qvdict/commands.h"
#include "ispell_pipe/aspell_command_line.h"
#include "ispell_pipe/ispell_command_line.h"
#include "spelling/line_encoding.h"
#include "spelling/suggestions.h"
#include "qvdict/tool_io.h"

namespace {

using dictionary_change::MergeMode;
using dictionary_tool::EncodingChoice;

// Shared by the commands that judge words by a language's rules: lookup, check, suggest and pipe.
constexpr const char* kLanguageHelp =
    "the language whose rules judge the words (compounds): a name or tag such as no, nb_NO, norsk, da, de, de-DE, "
    "en; by default as the dictionary's file name tells (nb_NO.lex), else as its letters do";

constexpr const char* kEncodingHelp =
    "how the input is read: utf8, cp865, latin1 (ISO-8859-1) or cp1252 (Windows-1252); by default "
    "as its bytes show, told on standard error when that is not UTF-8";

// An empty string means that --from was not given and becomes no choice at all, which leaves the
// encoding to be told from the bytes. Other values have already passed the option's check when a
// command's callback calls this.
EncodingChoice Choice(const std::string& from) {
  if (from.empty()) return std::nullopt;
  return dictionary_tool::EncodingNamed(from);
}

// Declared ahead because main calls it, while its definition stands in the reopened unnamed
// namespace below.
int Run(int argc, char** argv);

// A thread the system would not start (std::async's) is memory run out too.
bool OutOfMemory(const std::system_error& e) {
  return e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
}

// Memory run out anywhere in `run`, on any of its threads, is told of the
// dictionary it works on (read when it happens), whose replacement, if it
// had begun, is undone.
template <typename Run>
int TellingMemoryRunOut(const std::string& dict, const Run& run) {
  const auto fail = [&dict] { dictionary_tool::Fail(dict.empty() ? "not enough memory" : dict + ": not enough memory"); };
  try {
    return run();
  } catch (const std::bad_alloc&) {
    fail();
  } catch (const std::system_error& e) {
    // Other system errors are not about memory: they pass on to the handler in main, which prints
    // their own text and returns kExitError.
    if (!OutOfMemory(e)) throw;
    fail();
  }
  return dictionary_tool::kExitError;
}

}  // namespace

// `qvdict lookup DICT WORD...` without options, the usual call of an editor
// or a script once a word: answered without setting up the parser, which
// would cost more than the lookup. Anything else goes through the parser.
bool PlainLookup(int argc, char** argv) {
  // Four arguments are the least that can be a whole call: the program, "lookup", DICT and one
  // WORD. The count is tested first, so argv[1] is not touched when it may be missing.
  if (argc < 4 || std::string_view(argv[1]) != "lookup") return false;
  // DICT is tested as well as the words. In "lookup nb.lex --why hus" the third argument begins
  // with "-", so the call goes to the parser; so does one with an empty argument, or with a word
  // that itself begins with a hyphen.
  for (int i = 2; i < argc; ++i)
    if (argv[i][0] == '-' || argv[i][0] == '\0') return false;
  return true;
}

int main(int argc, char** argv) {
  // Names are Linux paths here: a backslash is a character of a name.
  pc::TakeBackslashAsCharacter();
  try {
    // The words start at argv[3]: "qvdict lookup nb.lex hus bil" has argc 5 and gives "hus" and
    // "bil". No encoding is passed, just as Choice gives none when --from is left out, so both
    // ways into LookUpWords treat the words alike.
    if (PlainLookup(argc, argv))
      return dictionary_tool::LookUpWords(argv[2], std::vector<std::string>(argv + 3, argv + argc), std::nullopt);
    return Run(argc, argv);
  } catch (const std::exception& e) {
    // Memory that runs out, or a fault of the parser itself.
    std::fprintf(stderr, "qvdict: %s\n", e.what());
    return dictionary_tool::kExitError;
  }
}

namespace {

// Calls in the manner of aspell or ispell are settled first, before the parser is set up. For the
// others, each command binds its options to the local variables here and sets a callback that
// stores its exit code in `result`; nothing runs until app.parse at the end, which fills the
// variables and then calls the chosen command's callback.
int Run(int argc, char** argv) {
  dictionary_tool::GuardStandardStreams();
  // One crew for the run, made before the commands and ended after them.
  dictionary_tool::WorkerThreads workers;
  // Editors start a spelling checker by ispell's command line.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Editors that start aspell by name find qvdict through a link so named.
  const bool as_aspell = argc > 0 && dictionary_tool::CalledAsAspell(argv[0]);
  // The name aspell goes first: called through such a link, the program takes any arguments as
  // aspell's, even ones that would also pass for ispell's. The dictionary is not known at this
  // point, so a message about memory names none.
  if (as_aspell || dictionary_tool::IsIspellCommandLine(arguments)) {
    return TellingMemoryRunOut("", [&] {
      return as_aspell ? dictionary_tool::RunAspellCommandLine(arguments, workers)
                       : dictionary_tool::RunIspellCommandLine(arguments, workers);
    });
  }

  CLI::App app{
      "qvdict - look inside QV main dictionaries (.LEX), check texts against them and maintain them.\n"
      "Exit codes: 0 success, 1 a word missing or a problem found, 2 an error.",
      "qvdict"};
  app.set_version_flag("--version", std::string("qvdict ") + dictionary_tool::kQvdictVersion +
                                        " (Word Orvel main dictionary tool)");
  // Exactly one command must be given. The commands can therefore share the variables below, since
  // only one of them fills and reads them in a run.
  app.require_subcommand(1);
  app.footer("Run 'qvdict COMMAND --help' for the options of a command; 'man qvdict' has examples.");
  const auto encodings = CLI::IsMember({"utf8", "cp865", "latin1", "cp1252"});

  // The options and callbacks hold references to these, so they must live until app.parse has
  // returned. `encoding` starts as "utf8" for list, check and suggest alike; an empty `from` or
  // `language` means that the option was not given.
  std::string dict, aux, from, encoding = "utf8", language;
  bool why = false;
  std::vector<std::string> items;
  bool count = false;
  int result = 0;

  CLI::App* list = app.add_subcommand("list", "every word of DICT, one a line, in the dictionary's order");
  list->add_option("DICT", dict, "main dictionary")->required();
  list->add_option("--encoding", encoding, "utf8 (code page 865 converted; default) or cp865 (the stored bytes)")
      ->check(CLI::IsMember({"utf8", "cp865"}));
  list->callback([&] { result = dictionary_tool::ListWords(dict, encoding == "cp865", workers); });

  CLI::App* lookup = app.add_subcommand("lookup", "whether each WORD is in DICT (exit 0 when all are, 1 when one is not)");
  lookup->add_option("DICT", dict, "main dictionary")->required();
  lookup->add_option("WORD", items, "words to look up")->required();
  lookup->add_option("--from", from, kEncodingHelp)->check(encodings);
  lookup->add_flag("--why", why,
                   "judge each WORD as check does and say how it passed: \"WORD: stored\", \"WORD: a compound: A + "
                   "B\", \"WORD: not found\" (exit 0 when all pass)");
  lookup->add_option("--lang", language, std::string("with --why: ") + kLanguageHelp);
  // --lang has an effect only together with --why; the plain lookup does not pass it on.
  lookup->callback([&] {
    result = why ? dictionary_tool::ExplainWords(dict, items, Choice(from), language)
                 : dictionary_tool::LookUpWords(dict, items, Choice(from));
  });

  CLI::App* check = app.add_subcommand(
      "check", "the words of texts (FILEs or standard input) that DICT lacks, one a line as they stand in the text "
               "(exit 0 when none, 1 when one was printed)");
  check->add_option("DICT", dict, "main dictionary")->required();
  check->add_option("FILE", items, "texts to check (none or -: standard input)");
  // Kept so that --format can exclude it below: a list of counts names each word once and has no
  // single place to print.
  CLI::Option* count_flag =
      check->add_flag("--count", count, "each missing word once, with how often it occurs, most frequent first");
  check->add_option("--from", from, kEncodingHelp)->check(encodings);
  dictionary_tool::SuggestionOutput suggestions;
  check->add_flag("--suggest", suggestions.wanted, "each missing word followed by its corrections: \"WORD: s1, s2, ...\"");
  check->add_option("--encoding", encoding, "of the words printed with --suggest: utf8 (default) or cp865")
      ->check(CLI::IsMember({"utf8", "cp865"}));
  check->add_option("--lang", language, kLanguageHelp);
  std::string format = "plain";
  check
      ->add_option("--format", format,
                   "plain (default: the words alone) or gnu (\"FILE:LINE:COLUMN: WORD\" for Vim's quickfix list "
                   "and Emacs's compilation mode)")
      ->check(CLI::IsMember({"plain", "gnu"}))
      ->excludes(count_flag);
  // The choice of code page is worked out here and not where the option is added, because
  // `encoding` has its final value only once the command line has been parsed.
  check->callback([&] {
    suggestions.code_page_865 = encoding == "cp865";
    result = dictionary_tool::CheckTexts(
        dict, items, count, Choice(from), suggestions, language,
        format == "gnu" ? dictionary_tool::PlaceFormat::kGnu : dictionary_tool::PlaceFormat::kNone, workers);
  });

  // Starts at the default, which stays when --count is left out. The help text states that number
  // in words of its own, so the two must be changed together.
  std::size_t suggestion_count = dictionary_tool::kDefaultSuggestionCount;
  CLI::App* suggest = app.add_subcommand(
      "suggest", "corrections for each WORD (or each word of standard input): \"WORD: s1, s2, ...\" best first, "
                 "\"WORD: correct\" for a word in DICT (exit 0 when all were correct, 1 otherwise)");
  suggest->add_option("DICT", dict, "main dictionary")->required();
  suggest->add_option("WORD", items, "words to correct (none: the words of standard input)");
  suggest->add_option("--count", suggestion_count, "at most this many suggestions a word (default 10)")
      ->check(CLI::Range(1, 1000));
  suggest->add_option("--encoding", encoding, "of the words printed: utf8 (default) or cp865")
      ->check(CLI::IsMember({"utf8", "cp865"}));
  suggest->add_option("--from", from, kEncodingHelp)->check(encodings);
  suggest->add_option("--lang", language, kLanguageHelp);
  suggest->callback([&] {
    result = dictionary_tool::SuggestCorrections(dict, items, suggestion_count, encoding == "cp865", Choice(from),
                                                 language, workers);
  });

  // Kept apart from `encoding`, whose starting value "utf8" would hide that the option was left
  // out. Here the empty string tells that, and each line's encoding is then judged by itself.
  std::string personal, pipe_encoding;
  bool list_only = false;
  CLI::App* pipe = app.add_subcommand(
      "pipe", "the ispell pipe protocol on standard input, as editors speak it (as 'aspell -a'; also 'qvdict -a "
              "-d DICT')");
  pipe->add_option("DICT", dict, "main dictionary")->required();
  pipe->add_option("-p,--personal", personal,
                   "personal word list (default: $XDG_CONFIG_HOME/qvdict/NAME.words, NAME the dictionary's)");
  pipe->add_flag("-l,--list", list_only, "print the misspelt words of the text instead, one a line (as 'ispell -l')");
  pipe->add_option("-i,--encoding", pipe_encoding,
                   "how every line is read and answered: utf-8, iso-8859-1 or cp865 (default: each line that is "
                   "valid UTF-8 as UTF-8, any other as ISO-8859-1)")
      ->check([](const std::string& name) {
        // The parser takes an empty string as acceptance and any other as the error text. The
        // check runs only on a value that was given, so leaving the option out is no error.
        return dictionary_tool::IspellEncodingNamed(name) ? std::string() : "utf-8, iso-8859-1 or cp865";
      });
  pipe->add_option("--lang", language, kLanguageHelp);
  pipe->callback([&] {
    result = dictionary_tool::RunIspellPipe(dict, personal, dictionary_tool::IspellEncodingNamed(pipe_encoding),
                                            list_only, language, workers);
  });

  CLI::App* stats = app.add_subcommand("stats", "word count, chain statistics, file size and chain lengths of DICT");
  stats->add_option("DICT", dict, "main dictionary")->required();
  stats->callback([&] { result = dictionary_tool::ShowStatistics(dict); });

  CLI::App* verify = app.add_subcommand(
      "verify", "reads all of DICT and checks it: \"ok\" and the word count, or the first problem and its offset "
                "(exit 0 sound, 1 a problem, 2 cannot be read)");
  verify->add_option("DICT", dict, "main dictionary")->required();
  verify->callback([&] { result = dictionary_tool::VerifyDictionary(dict); });

  // add and delete take the same arguments.
  const auto list_command = [&](const char* name, const char* description, MergeMode mode) {
    CLI::App* command = app.add_subcommand(name, description);
    command->add_option("DICT", dict, "main dictionary")->required();
    command->add_option("LIST", items, "word lists")->required();
    command->add_option("--from", from, kEncodingHelp)->check(encodings);
    // `mode` is copied because it is a parameter of list_command, gone by the time the callback
    // runs inside app.parse. What is captured by reference belongs to Run and is still there.
    command->callback(
        [&, mode] { result = dictionary_tool::ChangeDictionary(mode, dict, items, Choice(from), workers); });
  };
  list_command("add",
               "adds the words of word LISTs (one a line; - for standard input) to DICT, which is created when "
               "missing; the old one is kept as .BAK",
               MergeMode::kAdd);
  list_command("delete",
               "deletes the words of word LISTs (one a line; - for standard input) from DICT; the old one is kept "
               "as .BAK",
               MergeMode::kDelete);

  CLI::App* convert = app.add_subcommand("convert", "turns the auxiliary dictionary AUX (.DIC) into the main "
                                                    "dictionary DICT, as qvlex's convert run does");
  convert->add_option("AUX", aux, "auxiliary dictionary")->required();
  convert->add_option("DICT", dict, "main dictionary to write")->required();
  convert->callback([&] { result = dictionary_tool::ConvertDictionary(aux, dict, workers); });

  // The damaged file has its own variable, and `dict` is the new one to write. A message that
  // memory ran out therefore names the new dictionary.
  std::string damaged;
  CLI::App* salvage = app.add_subcommand(
      "salvage", "writes the words the damaged dictionary DAMAGED still holds whole into the new dictionary NEW, "
                 "and names the bins it could not read; DAMAGED is only read (exit 0 all read, 1 some bins lost)");
  salvage->add_option("DAMAGED", damaged, "damaged main dictionary")->required();
  salvage->add_option("NEW", dict, "main dictionary to write (kept as .BAK when it is there)")->required();
  salvage->callback([&] { result = dictionary_tool::SalvageDictionary(damaged, dict, workers); });

  CLI::App* exporting = app.add_subcommand("export", "DICT in the files of another spelling program");
  // A second level of commands: export needs exactly one of hunspell and vim after it.
  exporting->require_subcommand(1);
  std::string export_folder, export_name;
  CLI::App* hunspell = exporting->add_subcommand(
      "hunspell", "NAME.dic and NAME.aff in DIR, as Hunspell, LibreOffice, Firefox and nuspell read them");
  hunspell->add_option("DICT", dict, "main dictionary")->required();
  hunspell->add_option("DIR", export_folder, "the folder to write them in")->required();
  // Not required: when it is left out, ExportHunspell gets an empty name.
  hunspell->add_option("NAME", export_name, "their name (default: the dictionary's own)");
  hunspell->callback([&] { result = dictionary_tool::ExportHunspell(dict, export_folder, export_name); });
  CLI::App* vim = exporting->add_subcommand(
      "vim", "Vim's spell file NAME.utf-8.spl in DIR (made by Vim's :mkspell), and NAME.utf-8.add a link to the "
             "personal list");
  vim->add_option("DICT", dict, "main dictionary")->required();
  vim->add_option("DIR", export_folder, "the folder, e.g. ~/.vim/spell")->required();
  vim->callback([&] { result = dictionary_tool::ExportVim(dict, export_folder); });

  CLI::App* lsp = app.add_subcommand(
      "lsp", "a language server on standard input and output, for the editors that speak the protocol");
  // This command takes no DICT, so `dict` stays empty and a message about memory has no name
  // before it.
  lsp->callback([&] { result = dictionary_tool::RunLanguageServer(); });

  // A command the parser does not know would be told as none at all.
  std::vector<std::string> commands;
  // The empty filter makes the parser return every command added to it; called without an
  // argument, get_subcommands would return only those already parsed, which are none yet. The
  // commands inside export are not among them.
  for (const CLI::App* command : app.get_subcommands(std::function<bool(CLI::App*)>()))
    commands.push_back(command->get_name());
  // A first argument that begins with "-", such as --help, is left to the parser. Anything else
  // must match a command exactly: "qvdict lokup nb.lex" ends here with the list of commands, and
  // so does an empty first argument.
  if (argc < 2 || (argv[1][0] != '-' && std::find(commands.begin(), commands.end(), argv[1]) == commands.end())) {
    std::string names;
    // The separator goes before each name: nothing before the first, " and " before the last, ", "
    // before the others. Three names a, b and c thus give "a, b and c".
    for (std::size_t i = 0; i < commands.size(); ++i)
      names += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ") + commands[i];
    const std::string what = argc < 2 ? "a command is needed" : std::string(argv[1]) + ": no such command";
    std::fprintf(stderr, "qvdict: %s; the commands are %s\nRun 'qvdict --help' for more information.\n",
                 what.c_str(), names.c_str());
    return dictionary_tool::kExitError;
  }
  try {
    // `dict` is still empty here and is filled during the parse; it is passed by reference, so a
    // later failure names the dictionary that was given. A ParseError is neither of the kinds
    // caught inside and comes through to the handler below.
    return TellingMemoryRunOut(dict, [&] {
      app.parse(argc, argv);
      return result;
    });
  } catch (const CLI::ParseError& e) {
    // Help and version are answers (exit 0); a wrong command line is an error (2).
    const int code = app.exit(e);
    // The parser has its own nonzero codes for the different mistakes; they all become the one
    // code that the help text promises for an error.
    return code == 0 ? 0 : dictionary_tool::kExitError;
  }
}

}  // namespace
