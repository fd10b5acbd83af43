#include "installer/command_line.h"

#include <string_view>

namespace installer {
namespace {

constexpr std::size_t kMaxConfigurationName = 70;

bool Holds(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

bool IsLoadArgument(std::string_view argument) { return Holds(argument, "/L") || Holds(argument, "/l"); }

}  // namespace

RunSettings ReadCommandLine(const std::vector<std::string>& arguments) {
  RunSettings settings;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // The name is always cut from the third character on, wherever the
    // switch stood; those characters are a path and are searched no further.
    std::string_view searched = argument;
    if (IsLoadArgument(argument)) {
      settings.load = true;
      settings.configuration_name =
          argument.size() > 2 ? std::string(argument.substr(2, kMaxConfigurationName)) : std::string();
      searched = argument.substr(0, 2);
    }
    if (Holds(searched, "/C") || Holds(searched, "/c")) settings.extract = true;
    if (Holds(searched, "/40")) settings.help_line_width = 34;
  }
  return settings;
}

std::vector<std::string> ArgumentsWithoutFileNames(const std::vector<std::string>& arguments) {
  std::vector<std::string> result = arguments;
  for (std::size_t i = 1; i < result.size(); ++i) {
    if (IsLoadArgument(result[i])) result[i] = result[i].substr(0, 2);
  }
  return result;
}

}  // namespace installer
