// The sample editor's default key layout: WordStar-style control keys, the
// Ctrl-K (block and file), Ctrl-Q (quick movement), Ctrl-O (format), Ctrl-J
// (help) and Ctrl-\ (notes) prefixes, and the function, cursor and Alt keys.
// No sequence is a prefix of another, so the layout has no conflicts, and the
// list with its zero byte fits the 1024 bytes of list room.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/sample_executable.h"

namespace tools {
namespace {

struct Written {
  std::uint8_t code;
  const char* primary;
  const char* secondary;
};

constexpr Written kLayout[] = {
    {0, "^S", "Lft"},           // Character left
    {1, "^D", "Rgt"},           // Character right
    {2, "^A", "CtrlLft"},       // Word left
    {3, "^F", "CtrlRgt"},       // Word right
    {4, "^E", "Up"},            // Line up
    {5, "^X", "Dn"},            // Line down
    {6, "^W", ""},              // Scroll up
    {7, "^Z", ""},              // Scroll down
    {8, "^C", "PgDn"},          // Page down
    {9, "^R", "PgUp"},          // Page up
    {10, "^Q E", ""},           // Top of window
    {11, "^Q X", ""},           // Bottom of window
    {12, "^Q S", "Home"},       // Cursor to left side
    {13, "^Q D", "End"},        // Cursor to right side
    {14, "^Q R", "CtrlPgUp"},   // Top of screen
    {15, "^Q C", "CtrlPgDn"},   // Bottom of screen
    {16, "CtrlUp", ""},         // Up to equal indent
    {17, "CtrlDn", ""},         // Down to equal indent
    {18, "^Q G", ""},           // Go to line
    {19, "^Q N", ""},           // Go to column
    {20, "^O G", ""},           // Go to window
    {21, "^Q P", ""},           // Previous cursor position
    {22, "^U", ""},             // Undo last deletion
    {23, "^Q L", ""},           // Restore line
    {24, "^I", ""},             // Tab
    {25, "^P", ""},             // Insert control char
    {26, "^M", ""},             // New line
    {27, "^N", ""},             // Insert line
    {28, "^G", "Del"},          // Delete current character
    {29, "^H", ""},             // Delete left character
    {30, "^T", ""},             // Delete right word
    {31, "^Q Y", ""},           // Delete line right
    {32, "^Y", ""},             // Delete line
    {33, "^Q ^Y", ""},          // Delete Line (no undo)
    {34, "^Q F", ""},           // Find pattern
    {35, "^Q A", ""},           // Find and replace
    {36, "^Q M", ""},           // Search and apply macro
    {37, "^L", ""},             // Find next
    {38, "AltZ", ""},           // Invoke DOS shell
    {39, "ShiftTab", ""},       // Backward tab
    {40, "^K E", "F3"},         // Edit another file
    {41, "^K Q", ""},           // Abandon file
    {42, "^K R", ""},           // Read file into window
    {43, "^K S", "F2"},         // Save and continue edit
    {44, "^K W", ""},           // Write block to file
    {45, "^K X", "F10"},        // Save and exit to DOS
    {46, "^O A", ""},           // Add window
    {47, "^O S", ""},           // Resize current window
    {48, "^K F", ""},           // Save/switch files
    {49, "^O N", "F6"},         // Next window
    {50, "AltI", ""},           // Information About QV
    {51, "^O Z", "F5"},         // Zoom current window
    {52, "^K B", "F7"},         // Begin block
    {53, "^K K", "F8"},         // End block
    {54, "^Q B", ""},           // Top of block
    {55, "^Q K", ""},           // Bottom of block
    {56, "^K C", ""},           // Copy block
    {57, "^K V", ""},           // Move block
    {58, "^K Y", ""},           // Delete block
    {59, "^K H", ""},           // Toggle block display
    {60, "^K T", ""},           // Mark current word
    {61, "^O K", ""},           // Toggle marker display
    {62, "^K 0", ""},           // Set marker 0
    {63, "^K 1", ""},           // Set marker 1
    {64, "^K 2", ""},           // Set marker 2
    {65, "^K 3", ""},           // Set marker 3
    {66, "^K 4", ""},           // Set marker 4
    {67, "^K 5", ""},           // Set marker 5
    {68, "^K 6", ""},           // Set marker 6
    {69, "^K 7", ""},           // Set marker 7
    {70, "^K 8", ""},           // Set marker 8
    {71, "^K 9", ""},           // Set marker 9
    {72, "^Q 0", ""},           // Jump marker 0
    {73, "^Q 1", ""},           // Jump marker 1
    {74, "^Q 2", ""},           // Jump marker 2
    {75, "^Q 3", ""},           // Jump marker 3
    {76, "^Q 4", ""},           // Jump marker 4
    {77, "^Q 5", ""},           // Jump marker 5
    {78, "^Q 6", ""},           // Jump marker 6
    {79, "^Q 7", ""},           // Jump marker 7
    {80, "^Q 8", ""},           // Jump marker 8
    {81, "^Q 9", ""},           // Jump marker 9
    {82, "AltL", ""},           // Load macros from disk
    {83, "AltW", ""},           // Write macros to disk
    {84, "AltM", ""},           // Toggle macro record
    {85, "Alt1", ""},           // Playback macro 1
    {86, "Alt2", ""},           // Playback macro 2
    {87, "Alt3", ""},           // Playback macro 3
    {88, "Alt4", ""},           // Playback macro 4
    {89, "Alt5", ""},           // Playback macro 5
    {90, "Alt6", ""},           // Playback macro 6
    {91, "Alt7", ""},           // Playback macro 7
    {92, "Alt8", ""},           // Playback macro 8
    {93, "Alt9", ""},           // Playback macro 9
    {94, "Alt0", ""},           // Playback Macro n times
    {95, "Alt=", ""},           // Replay macro - no prompt
    {96, "Alt-", ""},           // Playback macro by menu
    {97, "AltD", ""},           // Edit File description
    {98, "AltK", ""},           // Pack description file
    {99, "^O ^P", ""},          // Set Print Command prefix
    {100, "AltV", ""},          // Paste Calculation
    {101, "AltC", ""},          // Pop Up Calculator
    {102, "^K O", ""},          // Toggle column replace
    {103, "^K N", ""},          // Toggle column mode
    {104, "AltS", ""},          // Show system info
    {105, "AltU", ""},          // Show available memory
    {106, "^V", "Ins"},         // Toggle insert mode
    {107, "^Q I", ""},          // Toggle autoindent mode
    {108, "^O T", ""},          // Toggle case
    {109, "^K L", ""},          // Lower case
    {110, "^K U", ""},          // Upper case
    {111, "^O R", ""},          // Set right margin
    {112, "^B", ""},            // Reformat paragraph
    {113, "^O W", ""},          // Toggle word wrap
    {114, "^O L", ""},          // Set left margin
    {115, "^O ^R", ""},         // Toggle Ruler line
    {116, "^Q U", ""},          // Insert undo buffer
    {117, "^O J", ""},          // Toggle right justify
    {118, "^O P", ""},          // Toggle pagination
    {119, "^O D", ""},          // Toggle attributes
    {120, "^O C", ""},          // Center line
    {121, "CtrlF1", ""},        // Set colors
    {122, "CtrlF2", ""},        // Save defaults
    {123, "^K P", ""},          // Print file
    {124, "^Q ^U", ""},         // Flush undo buffer
    {125, "CtrlF3", ""},        // Make Backups
    {126, "^O ^B", ""},         // Toggle Continuous Reformat
    {127, "^K ^L", ""},         // Log drive/path
    {128, "F4", ""},            // File directory
    {129, "^Q ^G", ""},         // Go to page
    {130, "^O ^T", ""},         // Set top margin
    {131, "^O B", ""},          // Set bottom margin
    {132, "^O ^L", ""},         // Set page length
    {133, "CtrlF4", ""},        // Set undo limit
    {134, "^O X", ""},          // Toggle tab expansion
    {135, "CtrlF5", ""},        // Set default extension
    {136, "^O ^S", ""},         // Set Ruler line
    {137, "^O I", ""},          // Set tab size
    {138, "^O ^U", ""},         // Put Ruler line
    {139, "^O ^E", ""},         // Edit Ruler line
    {140, "^O H", ""},          // Set temp margin
    {141, "^K ^B", ""},         // Reformat block
    {142, "^O Q", ""},          // Close window
    {143, "^K ^K", ""},         // Set a marker via menu
    {144, "^Q ^Q", ""},         // Jump to marker by menu
    {145, "CtrlF6", ""},        // Set screen paging type
    {146, "^O F", ""},          // Toggle fixed tabs
    {147, "^O V", ""},          // Temp margin to cursor
    {148, "CtrlF7", ""},        // Set support path
    {149, "CtrlF8", ""},        // Toggle hi-bit strip
    {150, "AltE", ""},          // Edit macro
    {151, "^K A", ""},          // Save As named file
    {152, "ShiftF1", ""},       // Toggle key help
    {153, "^O ^N", "ShiftF6"},  // Previous window
    {154, "^Q ^D", "AltRgt"},   // Next sentence
    {155, "^Q ^S", "AltLft"},   // Previous sentence
    {156, "^O ^D", ""},         // Default Ruler
    {157, "AltF", ""},          // Show font
    {158, "ShiftF2", ""},       // Select bold
    {159, "ShiftF3", ""},       // Select double
    {160, "ShiftF4", ""},       // Select underscore
    {161, "ShiftF5", ""},       // Select superscript
    {162, "ShiftF7", ""},       // Select subscript
    {163, "ShiftF8", ""},       // Select compressed
    {164, "ShiftF9", ""},       // Select italic
    {165, "CtrlF9", ""},        // Toggle snow check
    {166, "CtrlF10", ""},       // Toggle block cursor
    {167, "CtrlF11", ""},       // Toggle 43 line mode
    {168, "^O ^G", ""},         // Margin release
    {169, "^Q ^L", "ShiftF10"}, // Check spelling
    {170, "^K ^I", ""},         // Expand File Include
    {171, "^O ^I", ""},         // Toggle tab writing
    {172, "^O ^Z", ""},         // Toggle compress at wrap
    {173, "^O ^Y", ""},         // Toggle initial zoom
    {174, "F1", ""},            // Help menu
    {175, "^J S", ""},          // Status help
    {176, "^J B", ""},          // Block help
    {177, "^J C", ""},          // Cursor help
    {178, "^J F", ""},          // File help
    {179, "^J Q", ""},          // Quick movement help
    {180, "^J D", ""},          // Delete help
    {181, "^J K", ""},          // Function keys
    {182, "^J M", ""},          // Macro help
    {183, "^J E", ""},          // Setting help
    {184, "^J P", ""},          // Print Format help
    {185, "^J R", ""},          // Find/Replace help
    {186, "^J U", ""},          // Ruler help
    {187, "^J L", ""},          // Spelling help
    {188, "^J T", ""},          // Text help
    {189, "^J Y", ""},          // Utility help
    {190, "^J W", ""},          // Window help
    {191, "^Q [", ""},          // Find Matching )}>] or end
    {192, "^K <", ""},          // Shift Block left
    {193, "^K >", ""},          // Shift Block right
    {194, "^K ^S", ""},         // Strip Hi bits in Block
    {196, "^K ^T", ""},         // Generate Table Of Contents
    {197, "^K ^X", ""},         // Generate Index
    {198, "CtrlF12", ""},       // Toggle Mouse Scroll bar
    {199, "AltF4", ""},         // Toggle Automatic save
    {200, "AltF5", ""},         // Set Autosave time delay
    {201, "AltF6", ""},         // Set Autosave keys limit
    {202, "^K ^E", ""},         // Ascii Export
    {203, "AltF7", ""},         // FileInfo / 4Dos
    {204, "AltF8", ""},         // Toggle ^Z as EOF
    {205, "AltF9", ""},         // Toggle Swap For Dos
    {206, "AltF11", ""},        // Toggle Use of QV.CFG file
    {207, "^K ^R", ""},         // Load a recent file
    {209, "AltF12", ""},        // Set Main Dictionary Name
    {210, "ShiftF11", ""},      // Set Aux Dictionary Name
    {211, "ShiftF12", ""},      // Toggle Generate File name
    {212, "F11", ""},           // Toggle use File Description
    {213, "^O ^A", ""},         // Set Line Spacing
    {214, "^\\ F", ""},         // Create Footnote
    {215, "^\\ E", ""},         // Create Endnote
    {216, "^\\ A", ""},         // Create Annotation
    {217, "^\\ I", ""},         // Insert existing Foot note
    {218, "^\\ N", ""},         // Insert existing End note
    {219, "^\\ D", ""},         // Edit Note
    {220, "^\\ S", ""},         // Swap Footnote & Endnote
    {221, "^\\ C", ""},         // Change note ref char
    {222, "^O ]", ""},          // Right flush line
    {223, "^]", ""},            // Insert paragraph end mark
    {224, "^O ^]", ""},         // Toggle Paragraph marks on <Enter>
    {226, "^K Z", ""},          // Sort Block
    {228, "^O -", ""},          // Toggle Hyphenation
    {229, "^O =", ""},          // Set Hyphen hot zone
    {231, "^O .", ""},          // Margin changes -> .RR line
    {232, "^O ,", ""},          // Change Decimal Char
    {233, "F12", ""},           // Toggle Enhanced Keyboard
    {252, "F9", ""},            // Activate menus
    {253, "Esc", ""},           // Abort command (1 char)
};

const std::map<std::string, std::uint8_t>& ScanCodes() {
  static const std::map<std::string, std::uint8_t> codes = [] {
    std::map<std::string, std::uint8_t> m = {
        {"ShiftTab", 15}, {"Home", 71},     {"Up", 72},        {"PgUp", 73},      {"Lft", 75},
        {"Rgt", 77},      {"End", 79},      {"Dn", 80},        {"PgDn", 81},      {"Ins", 82},
        {"Del", 83},      {"CtrlLft", 115}, {"CtrlRgt", 116},  {"CtrlEnd", 117},  {"CtrlPgDn", 118},
        {"CtrlHome", 119}, {"CtrlPgUp", 132}, {"CtrlUp", 141}, {"CtrlDn", 145},   {"CtrlIns", 146},
        {"CtrlDel", 147}, {"CtrlTab", 148}, {"AltHome", 151},  {"AltUp", 152},    {"AltPgUp", 153},
        {"AltLft", 155},  {"AltRgt", 157},  {"AltEnd", 159},   {"AltDn", 160},    {"AltPgDn", 161},
        {"AltIns", 162},  {"AltDel", 163},  {"Alt-", 130},     {"Alt=", 131},     {"F11", 133},
        {"F12", 134},     {"ShiftF11", 135}, {"ShiftF12", 136}, {"CtrlF11", 137}, {"CtrlF12", 138},
        {"AltF11", 139},  {"AltF12", 140},
    };
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i + 1);
      m["F" + n] = static_cast<std::uint8_t>(59 + i);
      m["ShiftF" + n] = static_cast<std::uint8_t>(84 + i);
      m["CtrlF" + n] = static_cast<std::uint8_t>(94 + i);
      m["AltF" + n] = static_cast<std::uint8_t>(104 + i);
    }
    for (int i = 1; i <= 9; ++i) m["Alt" + std::to_string(i)] = static_cast<std::uint8_t>(119 + i);
    m["Alt0"] = 129;
    // The Alt letters follow the keyboard's rows.
    const std::pair<const char*, std::uint8_t> rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
    for (const auto& [letters, first] : rows) {
      for (int i = 0; letters[i] != '\0'; ++i) {
        m[std::string("Alt") + letters[i]] = static_cast<std::uint8_t>(first + i);
      }
    }
    return m;
  }();
  return codes;
}

}  // namespace

std::string KeySequence(std::string_view keys) {
  std::string bytes;
  std::size_t at = 0;
  while (at < keys.size()) {
    if (keys[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = keys.find(' ', at);
    if (end == std::string_view::npos) end = keys.size();
    const std::string token(keys.substr(at, end - at));
    at = end;
    if (token.size() == 1) {
      bytes += token[0];
    } else if (token.size() == 2 && token[0] == '^' && token[1] >= '@' && token[1] <= '_') {
      bytes += static_cast<char>(token[1] - '@');
    } else if (token == "Esc") {
      bytes += '\x1b';
    } else if (token == "CtrlBks") {
      bytes += '\x7f';
    } else {
      const auto found = ScanCodes().find(token);
      if (found == ScanCodes().end()) throw std::invalid_argument("unknown key " + token);
      bytes += '\0';
      bytes += static_cast<char>(found->second);
    }
  }
  return bytes;
}

const std::vector<KeyBinding>& DefaultLayout() {
  static const std::vector<KeyBinding> layout = [] {
    std::vector<KeyBinding> v;
    for (const Written& w : kLayout) v.push_back({w.code, KeySequence(w.primary), KeySequence(w.secondary)});
    return v;
  }();
  return layout;
}

std::vector<std::uint8_t> CommandList(const std::vector<KeyBinding>& layout) {
  // The editor keeps its newest commands first and the second keys after all
  // the first ones; a rebuilt list is in code order instead.
  std::vector<std::uint8_t> list;
  auto append = [&list](std::uint8_t code, const std::string& keys) {
    if (keys.empty()) return;
    list.push_back(static_cast<std::uint8_t>(keys.size()));
    list.insert(list.end(), keys.begin(), keys.end());
    list.push_back(code);
  };
  for (auto it = layout.rbegin(); it != layout.rend(); ++it) append(it->code, it->primary);
  for (const KeyBinding& b : layout) {
    if (!b.primary.empty()) append(b.code, b.secondary);
  }
  // A secondary without a primary is the command's only entry.
  for (const KeyBinding& b : layout) {
    if (b.primary.empty()) append(b.code, b.secondary);
  }
  list.push_back(0);
  return list;
}

std::vector<std::uint8_t> DefaultCommandList() { return CommandList(DefaultLayout()); }

std::vector<KeyBinding> LayoutWith(const std::vector<KeyBinding>& bindings) {
  std::map<std::uint8_t, KeyBinding> by_code;
  for (const KeyBinding& b : DefaultLayout()) by_code[b.code] = b;
  for (const KeyBinding& b : bindings) by_code[b.code] = b;
  std::vector<KeyBinding> layout;
  for (const auto& [code, binding] : by_code) layout.push_back(binding);
  return layout;
}

}  // namespace tools
