/*
 * Feeds scripted keys to the field editor and compares the resulting text, exit key, beeps,
 * colours and screen cells. A test calls StartMaintenanceScreen for a fresh state, queues its keys
 * on the host, and then runs InputField, or EditField alone when the look during editing matters,
 * since InputField redraws the field at the end. Fields are placed relative to the console window
 * while Cells reads screen positions, so a window starting at (2, 3) shifts a field by 1 column
 * and 2 rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "pc/video_memory.h"
#include "screen/cell_output.h"
#include "screen/display_state.h"
#include "screen/field_editor.h"
#include "screen/key_reading.h"
#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::Cells;
using testing::StartMaintenanceScreen;

// Keys as key codes: control keys stand for the cursor keys (Ctrl-S Left,
// Ctrl-D Right, Ctrl-A word left, Ctrl-F word right, Ctrl-G Del) and a typed
// 199 or 207 reads as Home or End.
constexpr char kLeft[] = "\x13";
constexpr char kRight[] = "\x04";
constexpr char kWordLeft[] = "\x01";
constexpr char kWordRight[] = "\x06";
constexpr char kDel[] = "\x07";
constexpr char kHome[] = "\xC7";
constexpr char kEnd[] = "\xCF";
constexpr char kBackspace[] = "\x08";
// These three arrive as the codes 20, 16 and 21 that EditField's switch handles as plain numbers.
constexpr char kCtrlT[] = "\x14";
constexpr char kCtrlP[] = "\x10";
constexpr char kCtrlU[] = "\x15";

// One run of InputField: the given text and keys, and what must come out. An exit_key of 13 is
// Enter, 27 Esc and 9 Tab.
struct EditCase {
  const char* name;
  std::string text;
  int max_length;
  FieldOptions options;
  std::string keys;
  // True flips the keyboard's insert state before the edit; false leaves typing to overwrite.
  bool insert;
  std::string expected;
  std::uint8_t exit_key;
  int beeps;
};

// Repeats s n times, and gives an empty string for n of 0 or less. One operand has to be a
// std::string, since an operator for two built-in types cannot be overloaded; that is why the
// literals below are wrapped.
std::string operator*(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

class EditCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditCases, TextExitKeyAndBeeps) {
  const EditCase& c = GetParam();
  auto& host = StartMaintenanceScreen();
  // Comes after the start so that the flip acts on the state StartMaintenanceScreen leaves.
  if (c.insert) pc::FlipInsertState();
  // The mark shows where the edit stopped reading. An edit that ends late would swallow it, and
  // one that ends early would leave another key in front of it for the ReadKeyCode check below.
  host.Keys(c.keys).Keys("#");  // the edit must end before this key
  std::string text = c.text;
  // Up and Tab are exit keys here although the editor gives them no other meaning; Enter is added
  // by EditField itself.
  InputField(3, 4, text, c.max_length, MakeKeySet({key::kEsc, key::kUp, key::kTab}), c.options);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(LastExitKey(), c.exit_key);
  EXPECT_EQ(host.Beeps(), c.beeps);
  EXPECT_EQ(ReadKeyCode(), '#');
}

// A field that is full ends by itself, so rows that go on typing set kNoAutoEnd: 59 times w in 58
// cells gives 58 characters and one beep. Rows that press a cursor key first avoid the replace
// rule, as in "XYZ" with Right and a, which gives "XaZ", or "XaYZ" in insert state. In
// "NonPrintableTypedIsRefused" both codes lie outside 32 to 126 and are no exit keys, so each
// beeps once and x is still appended.
const EditCase kEditCases[] = {
    {"FirstKeyReplaces", "XYZ", 10, {}, "abc\r", false, "abc", 13, 0},
    {"OverwriteAfterRight", "XYZ", 10, {}, std::string(kRight) + "a\r", false, "XaZ", 13, 0},
    {"InsertAfterRight", "XYZ", 10, {}, std::string(kRight) + "a\r", true, "XaYZ", 13, 0},
    {"RefusedFirstKeyKeepsTheRule", "XYZ", 10, {field::kNoBlanks}, " x\r", false, "x", 13, 1},
    {"BlankRefusedLater", "XYZ", 10, {field::kNoBlanks}, std::string(kEnd) + " x\r", false, "XYZx", 13, 1},
    {"OneCellEndsAtOnce", "", 1, {}, "d", false, "d", 13, 0},
    {"OneCellCapitals", "", 1, {field::kUpperCase}, "d", false, "D", 13, 0},
    {"FullFieldStaysOpenWithOption0", "", 58, {field::kNoAutoEnd}, std::string("w") * 59 + "\r", false,
     std::string("w") * 58, 13, 1},
    {"FullFieldEndsWithoutOption0", "", 5, {}, "abcde", false, "abcde", 13, 0},
    {"InsertIntoFullFieldDropsTheLast", "abcdefghij", 10, {field::kNoAutoEnd},
     std::string(kHome) + "Z\r", true, "Zabcdefghi", 13, 0},
    {"EmptyCannotBeConfirmed", "", 5, {field::kNotEmpty}, "\r\x1b", false, "", 27, 1},
    {"EmptyCannotBeConfirmedThenTyped", "", 5, {field::kNotEmpty}, "\rab\r", false, "ab", 13, 1},
    {"EscKeepsChanges", "abc", 10, {}, std::string(kEnd) + "d\x1b", false, "abcd", 27, 0},
    {"CtrlUPutsBackTheStart", "abc", 10, {}, "xy" + std::string(kCtrlU) + "\r", false, "abc", 13, 0},
    {"CtrlUThenTypeOverwrites", "abc", 10, {}, "xy" + std::string(kCtrlU) + "Q\r", false, "Qbc", 13, 0},
    {"BackspaceAtStartBeeps", "abc", 10, {}, std::string(kBackspace) + "\r", false, "abc", 13, 1},
    {"BackspaceAtEnd", "abc", 10, {}, std::string(kEnd) + kBackspace + "\r", false, "ab", 13, 0},
    {"BackspaceInside", "abc", 10, {}, std::string(kRight) + kRight + kBackspace + "\r", false, "ac", 13, 0},
    {"DelAtEndIsSilent", "abc", 10, {}, std::string(kEnd) + kDel + "\r", false, "abc", 13, 0},
    {"DelInside", "abc", 10, {}, std::string(kRight) + kDel + "\r", false, "ac", 13, 0},
    {"LeftAtStartBeeps", "abc", 10, {}, std::string(kLeft) + "\r", false, "abc", 13, 1},
    {"RightAtEndBeeps", "abc", 10, {}, std::string(kEnd) + kRight + "\r", false, "abc", 13, 1},
    {"LeadingBlanksGo", "  ab", 10, {field::kNoLeadingBlanks}, std::string(kRight) + "\r", false, "ab", 13, 0},
    {"LeadingBlanksCursorFollows", "  ab", 10, {field::kNoLeadingBlanks}, std::string(kRight) + "x\r", false, "xb",
     13, 0},
    {"LeadingBlankTypedIsRefused", "", 10, {field::kNoLeadingBlanks}, " a\r", false, "a", 13, 1},
    {"WordRightFromA", "ab  cd", 10, {}, std::string(kWordRight) + "X\r", false, "ab  Xd", 13, 0},
    {"WordRightFromB", "ab  cd", 10, {}, std::string(kRight) + kWordRight + "X\r", false, "ab  Xd", 13, 0},
    {"WordRightFromFirstBlank", "ab  cd", 10, {}, std::string(kRight) * 2 + kWordRight + "X\r", false, "ab  Xd",
     13, 0},
    {"WordRightFromSecondBlank", "ab  cd", 10, {}, std::string(kRight) * 3 + kWordRight + "X\r", false, "ab  cdX",
     13, 0},
    {"WordRightFromC", "ab  cd", 10, {}, std::string(kRight) * 4 + kWordRight + "X\r", false, "ab  cdX", 13, 0},
    {"WordLeftFromD", "ab  cd", 10, {}, std::string(kEnd) + kLeft + kWordLeft + "X\r", false, "ab  Xd", 13, 0},
    {"WordLeftFromC", "ab  cd", 10, {}, std::string(kEnd) + kLeft + kLeft + kWordLeft + "X\r", false, "Xb  cd", 13,
     0},
    {"CtrlTWordAndBlanks", "ab  cd", 10, {}, std::string(kRight) + kCtrlT + "\r", false, "acd", 13, 0},
    {"CtrlTOnBlanks", "ab  cd", 10, {}, std::string(kRight) * 2 + kCtrlT + "\r", false, "abcd", 13, 0},
    {"CtrlPEmpties", "abc", 10, {}, std::string(kCtrlP) + "x\r", false, "x", 13, 0},
    {"CapitalWordStarts", "", 20, {field::kCapitalWords}, "john smith\r", false, "John Smith", 13, 0},
    {"CapitalAfterFullStop", "", 20, {field::kCapitalWords}, "a.b\r", false, "A.B", 13, 0},
    {"GivenTextCapitalised", "JOHN SMITH", 20, {field::kCapitalWords}, "\r", false, "John Smith", 13, 0},
    {"SmallLetters", "HeLLo", 20, {field::kLowerCase}, std::string(kEnd) + "XY\r", false, "helloxy", 13, 0},
    {"Capitals", "qv_main.lex", 20, {field::kUpperCase}, std::string(kEnd) + "x\r", false, "QV_MAIN.LEXX", 13, 0},
    {"SmallLettersWinOverCapitals", "Ab", 20, {field::kUpperCase, field::kLowerCase}, std::string(kEnd) + "C\r",
     false, "abc", 13, 0},
    {"UnknownFirstKeyStartsOver", "abc", 10, {}, "\x02x\r", false, "x", 13, 1},
    {"UnknownLaterKeyKeepsGoing", "abc", 10, {}, std::string(kRight) + "\x02x\r", false, "axc", 13, 1},
    {"FunctionKeyBeepsOnly", "abc", 10, {}, "\xBBx\r", false, "x", 13, 1},
    {"CallerExitKey", "abc", 10, {}, std::string(kEnd) + "d\t", false, "abcd", 9, 0},
    {"CursorExitKey", "abc", 10, {}, "\xC8", false, "abc", key::kUp, 0},
    {"NonPrintableTypedIsRefused", "abc", 10, {}, std::string(kEnd) + "\x7F\x91x\r", false, "abcx", 13, 2},
    {"TextLongerThanFieldIsCut", "abcdefgh", 4, {}, "\r", false, "abcd", 13, 0},
    {"HiddenEntry", "", 10, {field::kHidden}, "secret\r", false, "secret", 13, 0},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditCases, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(FieldEditor, CtrlUBringsBackAtMostEightyCharacters) {
  auto& host = StartMaintenanceScreen();
  std::string text = std::string("k") * 80;
  // Ctrl-P empties the field and z makes the text one character long, so the 80 characters can
  // come only from the copy taken at the start.
  host.Keys(std::string(kCtrlP) + "z" + kCtrlU + "\r");
  InputField(1, 1, text, 80, {}, {field::kNoAutoEnd});
  EXPECT_EQ(text, std::string("k") * 80);
}

// The last two rows show the order of choice: dot beats the star of a hidden field, and blank
// beats both dot and star.
TEST(FieldEditor, FillCharacters) {
  struct Case {
    FieldOptions options;
    std::string shown;
  };
  const Case cases[] = {
      {{}, "ab___"},
      {{field::kFillDot}, "ab..."},
      {{field::kFillBlank}, "ab   "},
      {{field::kFillStar}, "ab***"},
      {{field::kHidden}, "*****"},
      {{field::kHidden, field::kFillDot}, "....."},
      {{field::kFillDot, field::kFillBlank, field::kFillStar}, "ab   "},
  };
  for (const Case& c : cases) {
    auto& host = StartMaintenanceScreen();
    pc::console::SetWindow(1, 1, 80, 25);
    // Esc alone leaves the text as given, so the cells show the first drawing of the field.
    host.Keys("\x1b");
    std::string text = "ab";
    EditField(5, 5, text, 5, MakeKeySet({key::kEsc}), c.options, CharSet().set());
    // Reads one cell more than the field has, to show that the fill stops at its end.
    EXPECT_EQ(Cells(5, 5, 6), c.shown + " ") << c.shown;
  }
}

// Step by step: Right and Del turn "abcd" into "acd", End and Backspace into "ac", Home and Z into
// "Zc". Z overwrites because it is not the first key. The cells must follow without leftovers from
// the longer text.
TEST(FieldEditor, EchoesTypedTextAndTailsInTheField) {
  auto& host = StartMaintenanceScreen();
  std::string text = "abcd";
  host.Keys(std::string(kRight) + kDel);
  host.Keys(std::string(kEnd) + kBackspace);
  host.Keys(std::string(kHome) + "Z");
  host.Keys("\x1b");
  EditField(1, 1, text, 6, MakeKeySet({key::kEsc}), {}, CharSet().set());
  EXPECT_EQ(text, "Zc");
  EXPECT_EQ(Cells(1, 1, 7), "Zc____ ");
}

TEST(FieldEditor, HiddenEntryShowsNoText) {
  auto& host = StartMaintenanceScreen();
  std::string text = "pass";
  host.Keys("wordy\r");
  // The five letters replace "pass", and eight stars remain because a hidden field is filled once
  // and not redrawn from the text.
  EditField(1, 1, text, 8, {}, {field::kHidden}, CharSet().set());
  EXPECT_EQ(text, "wordy");
  EXPECT_EQ(Cells(1, 1, 8), "********");
  DisplayField(1, 1, text, 8, {field::kHidden});
  EXPECT_EQ(Cells(1, 1, 8), "        ");
}

// Ten cells and two brackets make twelve. Editing fills the rest with underscores and DisplayField
// with blanks, and the cursor then stands at column 22, just after the bracket at 21.
TEST(FieldEditor, Brackets) {
  auto& host = StartMaintenanceScreen();
  pc::console::SetWindow(1, 1, 80, 25);
  std::string text = "abc";
  host.Keys("\x1b");
  EditField(21, 3, text, 10, MakeKeySet({key::kEsc}), {field::kBrackets}, CharSet().set());
  EXPECT_EQ(Cells(21, 3, 12), "[abc_______]");
  DisplayField(21, 4, text, 10, {field::kBrackets});
  EXPECT_EQ(Cells(20, 4, 14), " [abc       ] ");
  EXPECT_EQ(pc::console::WhereX(), 22);
  EXPECT_EQ(pc::console::WhereY(), 4);
}

TEST(FieldEditor, DisplayAlignment) {
  StartMaintenanceScreen();
  pc::console::SetWindow(1, 1, 80, 25);
  // The marks show which cells are written: a field of 6 at column 2 may change columns 2 to 7 and
  // must leave 1 and 8 to 10.
  WriteText(1, 1, "##########");
  DisplayField(2, 1, "abc", 6, {field::kRightAligned});
  EXPECT_EQ(Cells(1, 1, 10), "#   abc###");
  DisplayField(2, 2, "abc", 6, {});
  EXPECT_EQ(Cells(1, 2, 8), " abc    ");
  WriteText(1, 3, "##########");
  // Hidden and right-aligned text counts as empty, so the field is six blanks.
  DisplayField(2, 3, "abc", 6, {field::kRightAligned, field::kHidden});
  EXPECT_EQ(Cells(1, 3, 10), "#      ###");
}

TEST(FieldEditor, ColourRoles) {
  struct Case {
    FieldOptions options;
    std::uint8_t attribute;
  };
  StartMaintenanceScreen();
  const Case cases[] = {
      {{}, 0x1E},
      {{field::kNormalColour}, 0x17},
      {{field::kHighlightColour}, 0x1E},
      {{field::kInverseColour}, 0x71},
      {{field::kNormalColour, field::kHighlightColour, field::kInverseColour}, 0x71},
      {{field::kNormalColour, field::kHighlightColour}, 0x1E},
  };
  for (const Case& c : cases) {
    auto& host = StartMaintenanceScreen();
    pc::console::SetWindow(1, 1, 80, 25);
    // Foreground 7 on background 1 gives normal 0x17 and inverse 0x71, and highlight 14 gives
    // 0x1E.
    SetColours(7, 1, 14);
    // Makes 0x1E the current attribute, which a field without a colour option must keep and which
    // must be back after the edit.
    SelectColourRole(kHighlightRole);
    host.Keys("x\r");
    std::string text;
    InputField(1, 1, text, 4, {}, c.options);
    EXPECT_EQ(pc::Video().Attribute(1, 1), c.attribute);
    // The last cell belongs to the padding, which has to carry the field's colour as well as the
    // typed x.
    EXPECT_EQ(pc::Video().Attribute(4, 1), c.attribute);
    EXPECT_EQ(pc::console::TextAttr(), 0x1E);  // the attribute from before the edit
    EXPECT_EQ(ColourRoleValue(kCurrentAttribute), 0x1E);
    EXPECT_EQ(pc::console::WhereX(), 1);
  }
}

TEST(FieldEditor, InsertStateShowsInTheCursor) {
  auto& host = StartMaintenanceScreen();
  pc::FlipInsertState();
  host.Keys("\r");
  std::string text;
  InputField(1, 1, text, 4, {}, {});
  // The shape for insert state stays after the edit, since InputField sets the cursor at the start
  // and does not put it back.
  EXPECT_EQ(pc::bios::CursorShape(), 0x0407);
}

// When the keys run out, reads give Esc. A field that takes Esc ends with 27; one that does not
// ends with 13, and does so even if it is empty and kNotEmpty is set.
TEST(FieldEditor, EndOfKeyInputLeavesEveryField) {
  struct Case {
    KeySet exit_keys;
    FieldOptions options;
    std::uint8_t exit_key;
  };
  const Case cases[] = {
      {MakeKeySet({key::kEsc}), {}, 27},
      {{}, {}, 13},
      {{}, {field::kNotEmpty}, 13},
      {MakeKeySet({key::kEsc}), {field::kNotEmpty}, 27},
  };
  for (const Case& c : cases) {
    auto& host = StartMaintenanceScreen();
    // The single key is unknown to the editor, so it beeps and starts over, and the next read
    // meets the end of input.
    host.Keys("\x02").End();
    std::string text;
    InputField(1, 1, text, 5, c.exit_keys, c.options);
    EXPECT_EQ(LastExitKey(), c.exit_key);
    EXPECT_EQ(text, "");
  }
}

// Options 16, 17 and 23 are bits 0, 1 and 7 of the third byte: 0x01 + 0x02 + 0x80 = 0x83. Numbers
// outside 0 to 23 are never in the set.
TEST(FieldEditor, OptionSetIsThreeBytes) {
  const FieldOptions options{0, 8, 9, 16, 17, 23};
  EXPECT_EQ(options.bytes[0], 0x01);
  EXPECT_EQ(options.bytes[1], 0x03);
  EXPECT_EQ(options.bytes[2], 0x83);
  EXPECT_TRUE(options.Has(23));
  EXPECT_FALSE(options.Has(1));
  EXPECT_FALSE(options.Has(24));
  EXPECT_FALSE(options.Has(-1));
}

// A field whose last cell is the console window's last column, in the
// with a label above and below it.
TEST(FieldEditor, FieldAtTheWindowsRightEdgeStaysInItself) {
  // Runs once with direct output and once with /G, which turns it off, as both ways of writing
  // must keep to the field.
  for (const bool bios : {false, true}) {
    SCOPED_TRACE(bios ? "BIOS output" : "direct output");
    auto& host = StartMaintenanceScreen({}, bios ? std::vector<std::string>{"/G"} : std::vector<std::string>{});
    // Window column 21 is screen column 22, and 58 cells from there end at 79, the window's last
    // column.
    pc::console::SetWindow(2, 3, 79, 20);
    WriteTextAttr(1, 16, "Source dictionary", 0x1A);
    WriteTextAttr(1, 18, "Target dictionary", 0x1A);
    // 5 x 10 + 8 = 58 characters fill the field exactly, which puts the cursor just past the
    // window's edge.
    const std::string typed = std::string("ABCDEFGHIJ") * 5 + "KLMNOPQR";
    ASSERT_EQ(typed.size(), 58u);
    host.Keys(typed + kBackspace + kBackspace + "Z" + kHome + kDel + "\r");
    std::string text;
    InputField(21, 17, text, 58, {}, {field::kNoAutoEnd, field::kUpperCase});
    // Two Backspaces leave 56 characters, Z makes 57, and Home with Del takes the A away: 55 typed
    // characters and the Z.
    const std::string expected = typed.substr(1, 55) + "Z";
    EXPECT_EQ(text, expected);
    // 56 characters and two blanks, because DisplayField has replaced the fill characters.
    EXPECT_EQ(Cells(22, 19, 58), expected + "  ");
    EXPECT_EQ(Cells(2, 18, 17), "Source dictionary");
    EXPECT_EQ(Cells(2, 20, 17), "Target dictionary");
    // The row under the lower label must be blank too, so no stray output went further down.
    EXPECT_EQ(Cells(2, 21, 20), std::string(20, ' '));
  }
}

// The y in the last column is deleted, and its cell must show the fill character while the label
// one row below stays whole. EditField is called alone because InputField would blank the fill.
TEST(FieldEditor, BackspaceAtTheWindowsRightEdge) {
  auto& host = StartMaintenanceScreen();
  pc::console::SetWindow(2, 3, 79, 20);
  WriteTextAttr(1, 2, "Change file", 0x1A);
  const std::string typed = std::string("x") * 57 + "y";
  host.Keys(typed + kBackspace + "\x1b");
  std::string text;
  EditField(21, 1, text, 58, MakeKeySet({key::kEsc}), {field::kNoAutoEnd}, CharSet().set());
  EXPECT_EQ(text, std::string("x") * 57);
  EXPECT_EQ(Cells(22, 3, 58), std::string("x") * 57 + "_");
  EXPECT_EQ(Cells(2, 4, 11), "Change file");
}

}  // namespace
}  // namespace screen

namespace screen {
namespace {

using testing::Cells;
using testing::StartMaintenanceScreen;

// Every editing key in a hidden field: the field shows only fill characters
// from first to last, whatever the text becomes.
TEST(FieldEditor, HiddenEntryNeverShowsTheText) {
  struct Case {
    const char* name;
    std::string text;
    FieldOptions options;
    std::string keys;
    std::string expected;
  };
  // The texts are checked as well as the cells, since a hidden field gives no other sign of the
  // edit. In "CtrlT" the word and its blank go, leaving "cd". In "LeadingBlanks" the first Right
  // already drops both blanks, and the second moves inside "ab".
  const Case cases[] = {
      {"Typing", "", {field::kHidden}, "abc\r", "abc"},
      {"Backspace", "", {field::kHidden}, "abcd\x08\r", "abc"},
      {"Del", "abcd", {field::kHidden}, "\x04\x07\r", "acd"},
      {"CtrlT", "ab cd", {field::kHidden}, "\x14\r", "cd"},
      {"CtrlU", "abcd", {field::kHidden}, "xy\x15\r", "abcd"},
      {"CtrlP", "abcd", {field::kHidden}, "\x04\x10q\r", "q"},
      {"LeadingBlanks", "  ab", {field::kHidden, field::kNoLeadingBlanks}, "\x04\x04\r", "ab"},
      {"Overwrite", "abc", {field::kHidden, field::kNoAutoEnd}, "\x04Z\r", "aZc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& host = StartMaintenanceScreen();
    pc::console::SetWindow(1, 1, 80, 25);
    host.Keys(c.keys);
    std::string text = c.text;
    EditField(10, 5, text, 8, {}, c.options, CharSet().set());
    EXPECT_EQ(text, c.expected);
    // Eight stars whatever the length of the text, and a ninth cell that must stay blank.
    EXPECT_EQ(Cells(10, 5, 9), "******** ");
  }
}

// A field in the bottom row of the console window that ends in its last
// column: filling the field does not scroll the window.
TEST(FieldEditor, FieldInTheWindowsBottomRightCornerDoesNotScroll) {
  for (const bool bios : {false, true}) {
    SCOPED_TRACE(bios ? "BIOS output" : "direct output");
    auto& host = StartMaintenanceScreen({}, bios ? std::vector<std::string>{"/G"} : std::vector<std::string>{});
    // The window has 18 rows, 3 to 20, so window row 18 is its last, and ten cells from window
    // column 69 end at screen column 79.
    pc::console::SetWindow(2, 3, 79, 20);
    WriteTextAttr(1, 17, "Change file", 0x1A);
    // Ten letters fill the field, Backspace and J fill it a second time, then Left and Del remove
    // the J, leaving nine.
    host.Keys("ABCDEFGHIJ" + std::string(kBackspace) + "J" + kLeft + kDel + "\r");
    std::string text;
    InputField(69, 18, text, 10, {}, {field::kNoAutoEnd});
    EXPECT_EQ(text, "ABCDEFGHI");
    EXPECT_EQ(Cells(70, 20, 10), "ABCDEFGHI ");
    // A scroll would lift the label from row 19 to 18 and bring the field's text up into row 19,
    // so both places are checked.
    EXPECT_EQ(Cells(2, 19, 11), "Change file");
    EXPECT_EQ(Cells(70, 19, 10), std::string(10, ' '));
  }
}

}  // namespace
}  // namespace screen
