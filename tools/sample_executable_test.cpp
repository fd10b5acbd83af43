/*
 * Checks the key notation, the default key layout, the encoded command list and the sample
 * executable and configuration file built from them. The tests run from small pieces to whole
 * files: key names become byte sequences, bindings become a list of length-prefixed entries, that
 * list fills the keyboard area, and areas follow their markers in the output. Later tests take the
 * output of helpers such as AreaContents as the expected value, so a failure in an earlier test
 * can explain one further down. The tests share no state, and each builds its own options.
 */
#include "tools/sample_executable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace tools {
namespace {

// The named codes of the editor that the installer lets the user bind.
std::set<int> ConfigurableCodes() {
  // Codes 0 to 233 without the five erased ones, plus 252 and 253, make 231 codes. The layout must
  // match this set exactly, so a code added on one side only fails the comparison.
  std::set<int> codes;
  for (int c = 0; c <= 233; ++c) codes.insert(c);
  for (int c : {195, 208, 225, 227, 230}) codes.erase(c);
  codes.insert(252);
  codes.insert(253);
  return codes;
}

std::size_t Occurrences(const std::vector<std::uint8_t>& bytes, std::string_view text) {
  std::size_t n = 0;
  auto it = bytes.begin();
  while ((it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end()) {
    ++n;
    // Stepping one byte past the start of a match, not past its end, also counts overlapping
    // matches and keeps the search from finding the same one forever.
    ++it;
  }
  return n;
}

TEST(KeySequenceTest, Notation) {
  struct Case {
    const char* keys;
    std::string bytes;
  };
  // The explicit lengths keep sequences that start with a zero byte, which a plain C string would
  // cut to nothing. The literals are split after the escape where the next letter, such as B or F,
  // is a hex digit and would be read as part of it.
  const Case cases[] = {
      {"^A", std::string("\x01", 1)},
      {"^K B", std::string("\x0b" "B", 2)},
      {"^\\ F", std::string("\x1c" "F", 2)},
      {"Esc", std::string("\x1b", 1)},
      {"F1", std::string("\0\x3b", 2)},
      {"ShiftF10", std::string("\0\x5d", 2)},
      {"CtrlF1", std::string("\0\x5e", 2)},
      {"AltF12", std::string("\0\x8c", 2)},
      {"AltQ", std::string("\0\x10", 2)},
      {"AltM", std::string("\0\x32", 2)},
      {"Alt0", std::string("\0\x81", 2)},
      {"Alt1", std::string("\0\x78", 2)},
      {"CtrlPgUp", std::string("\0\x84", 2)},
      {"", std::string()},
  };
  for (const Case& c : cases) EXPECT_EQ(KeySequence(c.keys), c.bytes) << c.keys;
  EXPECT_THROW(KeySequence("Hyper"), std::invalid_argument);
}

TEST(DefaultLayoutTest, BindsEveryConfigurableCommandOnce) {
  std::set<int> seen;
  for (const KeyBinding& b : DefaultLayout()) {
    // insert reports false for a code already seen, so a command bound in two separate entries
    // fails here, which the set comparison below could not notice.
    EXPECT_TRUE(seen.insert(b.code).second) << int(b.code);
    EXPECT_FALSE(b.primary.empty()) << int(b.code);
    EXPECT_LE(b.primary.size(), 6u);
    EXPECT_LE(b.secondary.size(), 6u);
  }
  EXPECT_EQ(seen, ConfigurableCodes());
}

TEST(DefaultLayoutTest, NoSequenceIsAPrefixOfAnother) {
  std::vector<std::pair<std::string, int>> all;
  for (const KeyBinding& b : DefaultLayout()) {
    all.emplace_back(b.primary, b.code);
    // An empty secondary means the command has no second key. It must stay out, as the empty
    // string is a prefix of every sequence.
    if (!b.secondary.empty()) all.emplace_back(b.secondary, b.code);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = 0; j < all.size(); ++j) {
      if (i == j) continue;
      // Both orders of each pair are tried, so identical sequences fail too. With a prefix
      // present, keys typed so far could be a whole command or the start of a longer one.
      EXPECT_FALSE(all[j].first.starts_with(all[i].first))
          << "code " << all[i].second << " is a prefix of code " << all[j].second;
    }
  }
}

TEST(DefaultLayoutTest, HasTheKindsOfKeysAnEditorUses) {
  bool control = false, two_key = false, function = false, shifted = false, secondary = false;
  for (const KeyBinding& b : DefaultLayout()) {
    for (const std::string& s : {b.primary, b.secondary}) {
      if (s.size() == 1 && s[0] < 32) control = true;
      if (s.size() == 2 && s[0] == 11) two_key = true;
      if (s.size() == 2 && s[0] == 0 && s[1] >= 59 && s[1] <= 68) function = true;
      // The range spans Shift, Ctrl and Alt with F1 to F10: ShiftF10 is 93 and CtrlF1 is 94, so
      // any of the three modifiers satisfies it.
      if (s.size() == 2 && s[0] == 0 && s[1] >= 84 && s[1] <= 113) shifted = true;
    }
    secondary = secondary || !b.secondary.empty();
  }
  EXPECT_TRUE(control && two_key && function && shifted && secondary);
}

TEST(DefaultLayoutTest, CommandListFitsTheRoomAndIsNotInCodeOrder) {
  const std::vector<std::uint8_t> list = DefaultCommandList();
  ASSERT_LE(list.size(), 1024u);
  EXPECT_EQ(list.back(), 0);
  // Walk the list: every entry well formed, and the codes not ascending.
  std::size_t p = 0, entries = 0;
  int last_code = -1;
  bool ascending = true;
  // An entry is a length byte, that many key bytes and a code byte, and a zero length ends the
  // list. In 2, 0, 60, 43, 0 the keys are 0 and 60, the code is 43, and the next entry would start
  // 4 bytes on, at the terminator.
  while (list[p] != 0) {
    const std::size_t length = list[p];
    ASSERT_LE(length, 6u);
    // Must come before the code byte is read, since a bad length would point past the end of the
    // vector.
    ASSERT_LT(p + length + 1, list.size());
    const int code = list[p + length + 1];
    if (code < last_code) ascending = false;
    last_code = code;
    p += length + 2;
    ++entries;
  }
  // The walk stops on the terminator, so this proves that it is the last byte and nothing trails
  // it.
  EXPECT_EQ(p + 1, list.size());
  EXPECT_FALSE(ascending);
  std::size_t bindings = 0;
  for (const KeyBinding& b : DefaultLayout()) bindings += b.secondary.empty() ? 1 : 2;
  EXPECT_EQ(entries, bindings);
}

TEST(DefaultLayoutTest, BindingsReplaceTheirCodesOnesOrAreAdded) {
  // Codes 157 and 43 are in the default layout and get replaced, while 208 is not, so the layout
  // grows by exactly one.
  const std::vector<KeyBinding> layout =
      LayoutWith({{157, KeySequence("F1"), ""}, {208, KeySequence("F1 1"), ""}, {43, "", KeySequence("F2")}});
  EXPECT_EQ(layout.size(), DefaultLayout().size() + 1);
  EXPECT_TRUE(std::is_sorted(layout.begin(), layout.end(),
                             [](const KeyBinding& a, const KeyBinding& b) { return a.code < b.code; }));
  std::map<int, std::string> primaries;
  for (const KeyBinding& b : layout) primaries[b.code] = b.primary;
  EXPECT_EQ(primaries[157], KeySequence("F1"));
  EXPECT_EQ(primaries[208], KeySequence("F1 1"));
  // Code 0 was not overridden and must keep its default key.
  EXPECT_EQ(primaries[0], KeySequence("^S"));
  // A secondary without a primary is written as the command's one entry, not
  // as a zero length that would end the list.
  const std::vector<std::uint8_t> list = CommandList(layout);
  const std::vector<std::uint8_t> f2_only = {2, 0, 60, 43, 0};
  // Comparing from the back checks just the last five bytes, so this relies on the entry for code
  // 43 being the final one in the list.
  EXPECT_TRUE(std::equal(f2_only.rbegin(), f2_only.rend(), list.rbegin()));
  SampleOptions options;
  options.bindings = {{43, "", KeySequence("F2")}};
  const auto keyboard = AreaContents(Area::kKeyboard, options);
  const std::vector<std::uint8_t> expected = CommandList(LayoutWith(options.bindings));
  // The list starts after the two-byte size at the head of the keyboard area.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), keyboard.begin() + 2));
}

TEST(SampleExecutableTest, EachMarkerOnceWithItsAreaBehindIt) {
  SampleOptions options;
  const SampleExecutable sample = BuildSampleExecutable(options);
  EXPECT_EQ(sample.bytes[0], 'M');
  EXPECT_EQ(sample.bytes[1], 'Z');
  for (Area area : kAllAreas) {
    const std::string_view marker = MarkerText(area);
    EXPECT_EQ(Occurrences(sample.bytes, marker), 1u) << marker;
    const std::size_t at = sample.area_offsets[static_cast<std::size_t>(area)];
    // Keeps the subtraction below from wrapping around, as the offsets are unsigned and an absent
    // area has offset 0.
    ASSERT_GT(at, marker.size());
    EXPECT_EQ(sample.bytes[at - marker.size() - 1], marker.size());
    const std::vector<std::uint8_t> contents = AreaContents(area, options);
    EXPECT_TRUE(std::equal(contents.begin(), contents.end(), sample.bytes.begin() + static_cast<std::ptrdiff_t>(at)));
  }
}

TEST(SampleExecutableTest, AreaContentsFollowTheOptions) {
  SampleOptions options;
  options.list_size = 700;
  options.closing_byte = 0x3C;
  options.config_copy = true;
  options.version = "2.10.004x";
  const auto keyboard = AreaContents(Area::kKeyboard, options);
  // The size is stored low byte first: 700 is 188 + 2 * 256. It comes from the option, not from
  // the list, which is still written whole.
  EXPECT_EQ(keyboard[0] | keyboard[1] << 8, 700);
  // Two size bytes and 1024 bytes of list room put the closing byte at 1026.
  EXPECT_EQ(keyboard[1026], 0x3C);
  const auto list = DefaultCommandList();
  EXPECT_TRUE(std::equal(list.begin(), list.end(), keyboard.begin() + 2));
  EXPECT_EQ(AreaContents(Area::kMain, options)[246], 1);
  options.config_copy = false;
  EXPECT_EQ(AreaContents(Area::kMain, options)[246], 0);
  const auto user = AreaContents(Area::kUser, options);
  // The nine-character version is cut to eight, and the length byte counts what is kept.
  EXPECT_EQ(user[122], 8);
  EXPECT_EQ(std::string(user.begin() + 123, user.begin() + 131), "2.10.004");
  options.version = "";
  EXPECT_EQ(AreaContents(Area::kUser, options)[122], 0);
}

TEST(SampleExecutableTest, PlacementOptions) {
  SampleOptions options;
  options.areas[static_cast<std::size_t>(Area::kScreen)].present = false;
  options.areas[static_cast<std::size_t>(Area::kMain)].marker_offset = 65500;
  options.areas[static_cast<std::size_t>(Area::kUser)].duplicate_offset = 3000;
  options.areas[static_cast<std::size_t>(Area::kUser)].duplicate_bytes = std::vector<std::uint8_t>(131, 0x42);
  const SampleExecutable sample = BuildSampleExecutable(options);
  EXPECT_EQ(Occurrences(sample.bytes, MarkerText(Area::kScreen)), 0u);
  EXPECT_EQ(sample.area_offsets[static_cast<std::size_t>(Area::kScreen)], 0u);
  // The marker offset points at the length byte, so the contents start 1 + 22 bytes later. They
  // begin 13 bytes short of 65536 and run across it.
  EXPECT_EQ(sample.area_offsets[static_cast<std::size_t>(Area::kMain)], 65500u + 23);
  EXPECT_EQ(sample.bytes.size(), 65500u + 23 + 431);
  EXPECT_EQ(Occurrences(sample.bytes, MarkerText(Area::kUser)), 2u);
  // The duplicate marker is followed by its own bytes instead of the area's usual contents.
  EXPECT_EQ(sample.bytes[3000 + 23], 0x42);

  // Cuts the file 100 bytes into the main area, whose contents are 431 bytes long.
  options.cut_at = 65500 + 23 + 100;
  EXPECT_EQ(BuildSampleExecutable(options).bytes.size(), 65500u + 123);
}

TEST(SampleConfigurationFileTest, LayoutOfTheFile) {
  SampleOptions options;
  const std::vector<std::uint8_t> file = SampleConfigurationFile(options);
  ASSERT_EQ(file.size(), 1580u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 12), "\x0b" "CFG3.0.010d");
  EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 39), "\x1a" "KEYBOARD INSTALLATION AREA");
  const auto keyboard = AreaContents(Area::kKeyboard, options);
  // The file holds just the 1024 bytes of list room, without the size before it or the closing
  // byte after it, so the next marker starts at 39 + 1024 = 1063.
  EXPECT_TRUE(std::equal(keyboard.begin() + 2, keyboard.begin() + 1026, file.begin() + 39));
  EXPECT_EQ(std::string(file.begin() + 1063, file.begin() + 1088), "\x18" "SCREEN INSTALLATION AREA");
  EXPECT_EQ(std::string(file.begin() + 1126, file.begin() + 1149), "\x16" "MAIN INSTALLATION AREA");
  const auto main = AreaContents(Area::kMain, options);
  EXPECT_TRUE(std::equal(main.begin(), main.end(), file.begin() + 1149));

  // A list passed in replaces the default one. It has no terminator of its own, yet a zero follows
  // it, and the file keeps its full size.
  const std::vector<std::uint8_t> other = SampleConfigurationFile(options, "CFG2.10.004", std::vector<std::uint8_t>{2, 0, 59, 7});
  ASSERT_EQ(other.size(), 1580u);
  EXPECT_EQ(std::string(other.begin() + 1, other.begin() + 12), "CFG2.10.004");
  EXPECT_EQ(std::vector<std::uint8_t>(other.begin() + 39, other.begin() + 44), (std::vector<std::uint8_t>{2, 0, 59, 7, 0}));
}

}  // namespace
}  // namespace tools
