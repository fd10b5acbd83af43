/*
 * Reads ispell's command line into IspellOptions and tells beforehand whether a command line is
 * ispell's at all. Flags of the mode are only noted while the arguments are read and weighed
 * against each other at the end, so their order does not matter. The first argument that cannot be
 * taken ends the parse with an empty result and a message in error.
 */
#include "ispell_pipe/ispell_command_line.h"

#include <cctype>

#include "spelling/line_encoding.h"
#include "pc/files.h"

namespace dictionary_tool {

bool IsIspellCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  const std::string& first = arguments.front();
  // A lone "-" is not taken as a flag.
  if (first.size() < 2 || first[0] != '-') return false;
  return first != "-h" && first != "--help" && first != "--help-all" && first != "--version";
}

std::optional<IspellOptions> ParseIspellCommandLine(const std::vector<std::string>& arguments, std::string& error) {
  IspellOptions options;
  bool pipe = false, list = false, version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // A flag's value stands attached (-dNAME) or as the next argument.
    const auto value = [&](std::string& into) {
      // "-dNB" gives "NB" at once; a bare "-d" takes the next argument and moves the loop's index
      // past it.
      if (a.size() > 2) {
        into = a.substr(2);
        return true;
      }
      if (i + 1 >= arguments.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    // Fresh for each argument, so the check at the end of the loop runs only for one that has just
    // named an encoding.
    std::string ignored, encoding;
    if (a == "-a") {
      pipe = true;
    } else if (a == "-l") {
      list = true;
    } else if (a == "-v" || a == "-vv") {
      version = true;
    } else if (a.rfind("--encoding=", 0) == 0) {
      encoding = a.substr(11);
    } else if (a == "--encoding") {
      if (i + 1 >= arguments.size()) {
        error = "option --encoding needs a value";
        return std::nullopt;
      }
      encoding = arguments[++i];
    } else if (a.size() >= 2 && a[0] == '-' && a[1] != '-') {
      switch (a[1]) {
        case 'd':
          if (!value(options.dictionary)) return std::nullopt;
          break;
        case 'p':
          if (!value(options.personal)) return std::nullopt;
          break;
        case 'i':
          if (!value(encoding)) return std::nullopt;
          break;
        case 'W':
        case 'T':
        case 'w':
          // The value has to be consumed though it is not used: in "-W 3" the "3" would otherwise
          // be read as an argument and refused.
          if (!value(ignored)) return std::nullopt;
          break;
        case 'B':
        case 'C':
        case 'm':
        case 'S':
        case 'P':
        case 't':
        case 'n':
        case 'x':
          // These flags take no value and cannot be run together, so "-mx" is refused.
          if (a.size() != 2) {
            error = "unknown option " + a;
            return std::nullopt;
          }
          break;
        default:
          error = "unknown option " + a;
          return std::nullopt;
      }
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
    if (!encoding.empty()) {
      options.encoding = IspellEncodingNamed(encoding);
      if (!options.encoding) {
        error = "unknown encoding " + encoding + " (utf-8, iso-8859-1 or cp865)";
        return std::nullopt;
      }
    }
  }
  // The version goes before the list and the list before the pipe: "-a -l" lists, in either order.
  if (version) {
    options.mode = IspellOptions::Mode::kVersion;
  } else if (list) {
    options.mode = IspellOptions::Mode::kList;
  } else if (pipe) {
    options.mode = IspellOptions::Mode::kPipe;
  } else {
    error = "give -a (the pipe), -l (list misspelt words) or -v (the version)";
    return std::nullopt;
  }
  return options;
}

}  // namespace dictionary_tool
