// Writes a sample editor executable for trying the installer:
//   make-sample-qvexe PATH [--version TEXT] [--config-copy] [--list-size N]
//                          [--without AREA] [--at AREA=OFFSET] [--cut-at BYTES]
//                          [--primary CODE=KEYS] [--secondary CODE=KEYS]
// AREA is keyboard, screen, main or user; KEYS is written as "^K B", "F1 1",
// "AltX" (empty for none), so layouts with known clashes can be made.
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/sample_executable.h"
#include "tools/write_beside.h"

namespace {

bool AreaNamed(std::string_view name, tools::Area& area) {
  for (tools::Area a : tools::kAllAreas) {
    std::string marker(tools::MarkerText(a).substr(0, tools::MarkerText(a).find(' ')));
    for (char& c : marker) c = static_cast<char>(c - 'A' + 'a');
    if (name == marker) {
      area = a;
      return true;
    }
  }
  return false;
}

bool Number(std::string_view text, std::size_t& value) {
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

// A sample larger than this is no help to anyone and might not fit in memory.
constexpr std::size_t kMaxPosition = std::size_t{64} * 1024 * 1024;

// Each present area's marker and bytes, as placed, must stand clear of the
// others': an area written over another would silently be lost.
bool AreasApart(const tools::SampleExecutable& sample) {
  for (tools::Area a : tools::kAllAreas) {
    for (tools::Area b : tools::kAllAreas) {
      const std::size_t at_a = sample.area_offsets[static_cast<std::size_t>(a)];
      const std::size_t at_b = sample.area_offsets[static_cast<std::size_t>(b)];
      if (a == b || at_a == 0 || at_b == 0) continue;
      const std::size_t begin_b = at_b - tools::MarkerText(b).size() - 1;
      if (begin_b >= at_a - tools::MarkerText(a).size() - 1 && begin_b < at_a + tools::AreaSize(a)) return false;
    }
  }
  return true;
}

// CODE=KEYS into the slot of that code's binding, which starts as the default.
bool Bind(std::string_view text, bool secondary, std::map<std::uint8_t, tools::KeyBinding>& bindings) {
  const std::size_t eq = text.find('=');
  std::size_t code = 0;
  if (eq == std::string_view::npos || !Number(text.substr(0, eq), code) || code > 255) return false;
  std::string keys;
  try {
    keys = tools::KeySequence(text.substr(eq + 1));
  } catch (const std::invalid_argument&) {
    return false;
  }
  if (keys.size() > 6) return false;
  const auto c = static_cast<std::uint8_t>(code);
  if (bindings.count(c) == 0) {
    bindings[c] = tools::KeyBinding{c, "", ""};
    for (const tools::KeyBinding& b : tools::DefaultLayout()) {
      if (b.code == c) bindings[c] = b;
    }
  }
  (secondary ? bindings[c].secondary : bindings[c].primary) = keys;
  return true;
}

int Usage(std::ostream& out = std::cerr) {
  out << "usage: make-sample-qvexe PATH [--version TEXT] [--config-copy] [--list-size N]\n"
               "                          [--without AREA] [--at AREA=OFFSET] [--cut-at BYTES]\n"
               "                          [--primary CODE=KEYS] [--secondary CODE=KEYS]\n"
               "AREA is keyboard, screen, main or user; areas placed with --at must not\n"
               "overlap, and OFFSET and BYTES are at most 67108864. KEYS gives a command\n"
               "code's key sequence (at most 6 bytes) as \"^K B\", \"F1 1\", \"AltX\" or \"\"\n"
               "for none; the layout must fit the 1024 bytes of list room.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string path;
  tools::SampleOptions options;
  std::map<std::uint8_t, tools::KeyBinding> bindings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    tools::Area area{};
    std::size_t n = 0;
    if (arg == "--help") {
      Usage(std::cout);
      return 0;
    } else if (arg == "--config-copy") {
      options.config_copy = true;
    } else if (arg == "--version" && has_value) {
      options.version = argv[++i];
    } else if (arg == "--list-size" && has_value && Number(argv[i + 1], n) && n <= 0xFFFF) {
      options.list_size = static_cast<std::uint16_t>(n);
      ++i;
    } else if (arg == "--without" && has_value && AreaNamed(argv[i + 1], area)) {
      options.areas[static_cast<std::size_t>(area)].present = false;
      ++i;
    } else if (arg == "--at" && has_value) {
      const std::string_view placement = argv[++i];
      const std::size_t eq = placement.find('=');
      if (eq == std::string_view::npos || !AreaNamed(placement.substr(0, eq), area) || !Number(placement.substr(eq + 1), n) ||
          n == 0 || n > kMaxPosition) {
        return Usage();
      }
      options.areas[static_cast<std::size_t>(area)].marker_offset = n;
    } else if ((arg == "--primary" || arg == "--secondary") && has_value) {
      if (!Bind(argv[++i], arg == "--secondary", bindings)) return Usage();
    } else if (arg == "--cut-at" && has_value && Number(argv[i + 1], n) && n <= kMaxPosition) {
      options.cut_at = n;
      ++i;
    } else if (path.empty() && !arg.starts_with("--")) {
      path = arg;
    } else {
      return Usage();
    }
  }
  if (path.empty()) return Usage();
  for (const auto& [code, binding] : bindings) options.bindings.push_back(binding);
  if (tools::CommandList(tools::LayoutWith(options.bindings)).size() > 1024) return Usage();
  const tools::SampleExecutable sample = tools::BuildSampleExecutable(options);
  if (!AreasApart(sample)) return Usage();
  const std::string_view bytes(reinterpret_cast<const char*>(sample.bytes.data()), sample.bytes.size());
  return tools::WriteBeside(path, ".tmp", bytes, "make-sample-qvexe") ? 0 : 1;
}
