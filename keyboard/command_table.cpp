/*
 * Supplies the fixed facts about each command code, its name and its place in the display list,
 * along with two changeable tables of key slots. Names and order are turned into indexes of 256
 * elements at compile time, so a lookup by code is one array read without a search. The tables are
 * shared through references and get their names from InitCommandTable, which ResetCommandTable
 * runs on both before a list is parsed into them. A new command needs a line in kNames and, to be
 * displayed, a place in kDisplayOrder.
 */
#include "keyboard/command_table.h"

namespace keyboard {
namespace {

// Each name carries its code because the codes have gaps: 195, 208 and 234 to 251, for example,
// have no name.
struct NamedCode {
  std::uint8_t code;
  std::string_view name;
};

// Names as the editor's documentation gives them; two are longer than an
// entry holds and are cut when the table is filled.
constexpr NamedCode kNames[] = {
    {0, "Character left"}, {1, "Character right"}, {2, "Word left"}, {3, "Word right"},
    {4, "Line up"}, {5, "Line down"}, {6, "Scroll up"}, {7, "Scroll down"},
    {8, "Page down"}, {9, "Page up"}, {10, "Top of window"}, {11, "Bottom of window"},
    {12, "Cursor to left side"}, {13, "Cursor to right side"}, {14, "Top of screen"},
    {15, "Bottom of screen"}, {16, "Up to equal indent"}, {17, "Down to equal indent"},
    {18, "Go to line"}, {19, "Go to column"}, {20, "Go to window"},
    {21, "Previous cursor position"}, {22, "Undo last deletion"}, {23, "Restore line"},
    {24, "Tab"}, {25, "Insert control char"}, {26, "New line"}, {27, "Insert line"},
    {28, "Delete current character"}, {29, "Delete left character"}, {30, "Delete right word"},
    {31, "Delete line right"}, {32, "Delete line"}, {33, "Delete Line (no undo)"},
    {34, "Find pattern"}, {35, "Find and replace"}, {36, "Search and apply macro"},
    {37, "Find next"}, {38, "Invoke DOS shell"}, {39, "Backward tab"},
    {40, "Edit another file"}, {41, "Abandon file"}, {42, "Read file into window"},
    {43, "Save and continue edit"}, {44, "Write block to file"}, {45, "Save and exit to DOS"},
    {46, "Add window"}, {47, "Resize current window"}, {48, "Save/switch files"},
    {49, "Next window"}, {50, "Information About QV"}, {51, "Zoom current window"},
    {52, "Begin block"}, {53, "End block"}, {54, "Top of block"}, {55, "Bottom of block"},
    {56, "Copy block"}, {57, "Move block"}, {58, "Delete block"}, {59, "Toggle block display"},
    {60, "Mark current word"}, {61, "Toggle marker display"}, {62, "Set marker 0"},
    {63, "Set marker 1"}, {64, "Set marker 2"}, {65, "Set marker 3"}, {66, "Set marker 4"},
    {67, "Set marker 5"}, {68, "Set marker 6"}, {69, "Set marker 7"}, {70, "Set marker 8"},
    {71, "Set marker 9"}, {72, "Jump marker 0"}, {73, "Jump marker 1"}, {74, "Jump marker 2"},
    {75, "Jump marker 3"}, {76, "Jump marker 4"}, {77, "Jump marker 5"}, {78, "Jump marker 6"},
    {79, "Jump marker 7"}, {80, "Jump marker 8"}, {81, "Jump marker 9"},
    {82, "Load macros from disk"}, {83, "Write macros to disk"}, {84, "Toggle macro record"},
    {85, "Playback macro 1"}, {86, "Playback macro 2"}, {87, "Playback macro 3"},
    {88, "Playback macro 4"}, {89, "Playback macro 5"}, {90, "Playback macro 6"},
    {91, "Playback macro 7"}, {92, "Playback macro 8"}, {93, "Playback macro 9"},
    {94, "Playback Macro n times"}, {95, "Replay macro - no prompt"},
    {96, "Playback macro by menu"}, {97, "Edit File description"}, {98, "Pack description file"},
    {99, "Set Print Command prefix"}, {100, "Paste Calculation"}, {101, "Pop Up Calculator"},
    {102, "Toggle column replace"}, {103, "Toggle column mode"}, {104, "Show system info"},
    {105, "Show available memory"}, {106, "Toggle insert mode"}, {107, "Toggle autoindent mode"},
    {108, "Toggle case"}, {109, "Lower case"}, {110, "Upper case"}, {111, "Set right margin"},
    {112, "Reformat paragraph"}, {113, "Toggle word wrap"}, {114, "Set left margin"},
    {115, "Toggle Ruler line"}, {116, "Insert undo buffer"}, {117, "Toggle right justify"},
    {118, "Toggle pagination"}, {119, "Toggle attributes"}, {120, "Center line"},
    {121, "Set colors"}, {122, "Save defaults"}, {123, "Print file"}, {124, "Flush undo buffer"},
    {125, "Make Backups"}, {126, "Toggle Continuous Reformat"}, {127, "Log drive/path"},
    {128, "File directory"}, {129, "Go to page"}, {130, "Set top margin"},
    {131, "Set bottom margin"}, {132, "Set page length"}, {133, "Set undo limit"},
    {134, "Toggle tab expansion"}, {135, "Set default extension"}, {136, "Set Ruler line"},
    {137, "Set tab size"}, {138, "Put Ruler line"}, {139, "Edit Ruler line"},
    {140, "Set temp margin"}, {141, "Reformat block"}, {142, "Close window"},
    {143, "Set a marker via menu"}, {144, "Jump to marker by menu"},
    {145, "Set screen paging type"}, {146, "Toggle fixed tabs"}, {147, "Temp margin to cursor"},
    {148, "Set support path"}, {149, "Toggle hi-bit strip"}, {150, "Edit macro"},
    {151, "Save As named file"}, {152, "Toggle key help"}, {153, "Previous window"},
    {154, "Next sentence"}, {155, "Previous sentence"}, {156, "Default Ruler"},
    {157, "Show font"}, {158, "Select bold"}, {159, "Select double"},
    {160, "Select underscore"}, {161, "Select superscript"}, {162, "Select subscript"},
    {163, "Select compressed"}, {164, "Select italic"}, {165, "Toggle snow check"},
    {166, "Toggle block cursor"}, {167, "Toggle 43 line mode"}, {168, "Margin release"},
    {169, "Check spelling"}, {170, "Expand File Include"}, {171, "Toggle tab writing"},
    {172, "Toggle compress at wrap"}, {173, "Toggle initial zoom"}, {174, "Help menu"},
    {175, "Status help"}, {176, "Block help"}, {177, "Cursor help"}, {178, "File help"},
    {179, "Quick movement help"}, {180, "Delete help"}, {181, "Function keys"},
    {182, "Macro help"}, {183, "Setting help"}, {184, "Print Format help"},
    {185, "Find/Replace help"}, {186, "Ruler help"}, {187, "Spelling help"}, {188, "Text help"},
    {189, "Utility help"}, {190, "Window help"}, {191, "Find Matching )}>] or end "},
    {192, "Shift Block left"}, {193, "Shift Block right"}, {194, "Strip Hi bits in Block"},
    {196, "Generate Table Of Contents"}, {197, "Generate Index"},
    {198, "Toggle Mouse Scroll bar"}, {199, "Toggle Automatic save"},
    {200, "Set Autosave time delay"}, {201, "Set Autosave keys limit"}, {202, "Ascii Export"},
    {203, "FileInfo / 4Dos"}, {204, "Toggle ^Z as EOF"}, {205, "Toggle Swap For Dos"},
    {206, "Toggle Use of QV.CFG file"}, {207, "Load a recent file"},
    {209, "Set Main Dictionary Name"}, {210, "Set Aux Dictionary Name"},
    {211, "Toggle Generate File name"}, {212, "Toggle use File Description"},
    {213, "Set Line Spacing"}, {214, "Create Footnote"}, {215, "Create Endnote"},
    {216, "Create Annotation"}, {217, "Insert existing Foot note"},
    {218, "Insert existing End note"}, {219, "Edit Note"}, {220, "Swap Footnote & Endnote"},
    {221, "Change note ref char"}, {222, "Right flush line"}, {223, "Insert paragraph end mark"},
    {224, "Toggle Paragraph marks on <Enter>"}, {226, "Sort Block"}, {228, "Toggle Hyphenation"},
    {229, "Set Hyphen hot zone"}, {231, "Margin changes -> .RR line"},
    {232, "Change Decimal Char"}, {233, "Toggle Enhanced Keyboard"}, {252, "Activate menus"},
    {253, "Abort command (1 char)"}, {254, "No action"}, {255, "No action (main)"},
};

// Must differ from every code listed below, since MakePositionIndex skips this value and a command
// sharing it would lose its position.
constexpr std::uint8_t S = kSeparator;

// Seventeen groups, each closed by a separator, with every named command listed once except 254
// and 255. The size has to match the number of values: with one value too few, the last element
// would be filled with 0, and MakePositionIndex would move command 0 from position 1 to 248.
constexpr std::array<std::uint8_t, 248> kDisplayOrder = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, S,
    18, 19, 129, 20, 54, 55, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 62, 63, 64, 65, 66, 67, 68,
    69, 70, 71, 21, 16, 17, 154, 155, 143, 144, S,
    26, 27, 25, 28, 29, 30, 31, 32, 33, S,
    34, 35, 36, 37, S,
    40, 41, 42, 44, 43, 48, 45, 151, 207, S,
    46, 142, 49, 153, 47, 51, 170, 97, 98, 203, S,
    52, 53, 56, 57, 58, 59, 60, 191, 192, 193, 194, 202, 226, 204, 223, 224, S,
    84, 94, 85, 86, 87, 88, 89, 90, 91, 92, 93, 95, 96, 150, 82, 83, S,
    106, 107, 113, 117, 103, 102, 172, 114, 111, 140, 147, 168, 120, 222, 108, 109, 110, 112,
    141, 231, 125, 228, 229, S,
    115, 61, 118, 119, 152, 199, 200, 201, 213, S,
    38, 127, 104, 105, 128, 100, 101, S,
    133, 148, 135, 121, 165, 166, 167, 134, 171, 149, 173, 122, 145, 99, 198, 233, 205, 206, S,
    24, 39, 146, 139, 136, 138, 137, 156, 126, 214, 215, 216, 217, 218, 219, 220, 221, S,
    123, 130, 131, 132, 197, 196, S,
    158, 159, 160, 161, 162, 163, 164, 157, S,
    174, 50, 175, 177, 179, 180, 185, 178, 190, 176, 188, 186, 189, 183, 187, 182, 184, 181, S,
    209, 210, 211, 212, 252, 253, 22, 23, 116, 124, 169, 232, S,
};

// Codes without a line in kNames keep an empty view. The cut copies no text: substr gives a view
// into the same literal, and a name shorter than kMaxName comes through whole. If a code were
// listed twice, the later name would win.
constexpr std::array<std::string_view, 256> MakeNameIndex() {
  std::array<std::string_view, 256> index{};
  for (const NamedCode& named : kNames) index[named.code] = named.name.substr(0, kMaxName);
  return index;
}

constexpr std::array<std::string_view, 256> kNameIndex = MakeNameIndex();

// Inverts kDisplayOrder. Positions count from 1 so that 0 can mean "not displayed", as for 254.
// Separators take up a position too: code 15 is at 16, the separator at 17 and code 18 at 18.
constexpr std::array<std::uint8_t, 256> MakePositionIndex() {
  std::array<std::uint8_t, 256> index{};
  for (std::size_t at = 0; at < kDisplayOrder.size(); ++at) {
    // The cast loses nothing while the order has at most 255 elements; with 248 the highest
    // possible value is 248.
    if (kDisplayOrder[at] != S) index[kDisplayOrder[at]] = static_cast<std::uint8_t>(at + 1);
  }
  return index;
}

constexpr std::array<std::uint8_t, 256> kPositionIndex = MakePositionIndex();

}  // namespace

// One table for the whole program, created on the first call. Callers get a reference, so a change
// made through it is seen by all of them.
CommandTable& Commands() {
  static CommandTable table;
  return table;
}

// A separate object from Commands(): edits to one table do not reach the other.
CommandTable& DefaultsCopy() {
  static CommandTable table;
  return table;
}

// Works on any table, not just the two shared ones; the list fuzzer uses it on a local table for
// its second reading.
void InitCommandTable(CommandTable& table) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code) {
    CommandEntry& entry = table[static_cast<std::size_t>(code)];
    entry.name = std::string(kNameIndex[static_cast<std::size_t>(code)]);
    // Both slots are replaced whole, so nothing an earlier parse stored in them survives. They
    // start out alike except for their last two numbers.
    entry.primary = KeySlot{0, 0, {}, 31, 52};
    entry.secondary = KeySlot{0, 0, {}, 57, 79};
  }
}

// Both tables are put back together, so neither keeps entries from an earlier layout while the
// other starts afresh.
void ResetCommandTable() {
  InitCommandTable(Commands());
  InitCommandTable(DefaultsCopy());
}

const std::array<std::uint8_t, 248>& DisplayOrder() { return kDisplayOrder; }

// Gives 0 for a code that is not in the display order, so a caller must test for that before
// subtracting 1 to index DisplayOrder(). A std::uint8_t cannot exceed the 256 elements, so no
// range check is needed.
int DisplayPosition(std::uint8_t code) { return kPositionIndex[code]; }

// Reads the constant index and not a table, so it works before ResetCommandTable. The view refers
// to a string literal and stays valid for the whole run; it is empty for a code without a name,
// such as 195.
std::string_view CommandName(std::uint8_t code) { return kNameIndex[code]; }

}  // namespace keyboard
