/*
 * Checks the command list in two settings. The first tests work on lists in memory: they parse
 * entries into the command table, rebuild the list and compare it byte for byte, and feed damaged
 * lists to the checker and the parser. The later ones write a sample executable into a scratch
 * folder, open it and load its keyboard area, then compare the whole file with the expected bytes.
 * A fatal error arrives here as an exception, so its message and the unchanged file can be checked
 * after it.
 */
#include "keyboard/keyboard_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "install_base/editor_executable.h"
#include "keyboard/command_list_check.h"
#include "keyboard/keyboard_test_support.h"
#include "pc/testing/fake_host.h"
#include "pc/video_memory.h"
#include "screen/installer_screen.h"
#include "tools/sample_executable.h"

namespace keyboard {
namespace {

using installer::testing::ProgramEnded;
using installer::testing::ReadBytes;
using installer::testing::ScratchFolder;
using installer::testing::WriteBytes;
using testing::Bytes;

using List = std::array<std::uint8_t, 1025>;

// Encodes entries as the list stores them, length, keys, code, and adds no closing zero. {"\x01",
// 5} becomes 1, 1, 5.
std::vector<std::uint8_t> Entries(std::initializer_list<std::pair<std::string, int>> entries) {
  std::vector<std::uint8_t> list;
  for (const auto& [keys, code] : entries) {
    list.push_back(static_cast<std::uint8_t>(keys.size()));
    list.insert(list.end(), keys.begin(), keys.end());
    list.push_back(static_cast<std::uint8_t>(code));
  }
  return list;
}

// The array starts zeroed, so whatever follows the entries serves as the closing zero and the
// empty rest. The entries may take at most 1025 bytes.
List ListOf(const std::vector<std::uint8_t>& entries) {
  List list{};
  std::copy(entries.begin(), entries.end(), list.begin());
  return list;
}

std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += pc::testing::ScreenRow(row) + "\n";
  return text;
}

class KeyboardLayoutTest : public testing::KeyboardTest {};

TEST_F(KeyboardLayoutTest, ThirdDefinitionIsDroppedWithAWarning) {
  // Command 0's third definition warns first; the later, shorter warning replaces it whole.
  const List list = ListOf(Entries({{"\x0a", 0}, {"\x0b", 0}, {"\x0c", 0}, {"\x01", 5}, {"\x02", 5},
                                    {"\x03", 5}, {"\x04", 7}}));
  ParseCommandList(list, Commands());
  EXPECT_EQ(Commands()[0].secondary.keys, "\x0b");
  EXPECT_EQ(Commands()[5].primary.keys, "\x01");
  EXPECT_EQ(Commands()[5].secondary.keys, "\x02");
  EXPECT_EQ(Commands()[7].primary.keys, "\x04");
  // Comparing the entire row shows that nothing of the longer first warning is left behind the
  // second.
  EXPECT_EQ(pc::testing::ScreenRow(1), "Warning: more than 2 definitions for command Line down");
  EXPECT_EQ(pc::Video().Attribute(1, 1), screen::Colours().text);
  EXPECT_EQ(pc::Video().Attribute(80, 1), screen::Colours().text);
  // Loading is not an edit, so parsing must leave both marks at zero.
  EXPECT_EQ(Commands()[5].primary.changed + Commands()[5].primary.conflict, 0);

  List rebuilt{};
  BuildCommandList(Commands(), rebuilt);
  EXPECT_EQ(rebuilt, ListOf(Entries({{"\x0a", 0}, {"\x0b", 0}, {"\x01", 5}, {"\x02", 5}, {"\x04", 7}})));
}

TEST_F(KeyboardLayoutTest, CodesWithoutAPlaceInTheListAreReadButNotWritten) {
  const List list = ListOf(Entries({{"\x01", 254}, {"\x02", 255}, {"\x03", 195}, {"\x04", 253}}));
  ParseCommandList(list, Commands());
  EXPECT_EQ(Commands()[254].primary.keys, "\x01");
  EXPECT_EQ(Commands()[255].primary.keys, "\x02");
  List rebuilt{};
  const std::size_t used = BuildCommandList(Commands(), rebuilt);
  // An unnamed code keeps its binding; 254 and 255 are never written.
  EXPECT_EQ(rebuilt, ListOf(Entries({{"\x03", 195}, {"\x04", 253}})));
  // Two one-key entries take 3 bytes each; BuildCommandList adds 4 to the 6, while RebuiltListSize
  // below adds only the closing zero.
  EXPECT_EQ(used, 6U + 4U);
  EXPECT_EQ(RebuiltListSize(Commands()), 7U);
}

// The list does not record which slot an entry came from. The parser gives the first entry of a
// command to the primary, so a lone secondary changes places on the way through.
TEST_F(KeyboardLayoutTest, ASecondaryWithoutPrimaryComesBackAsThePrimary) {
  Commands()[9].secondary.keys = Bytes({0, 73});
  List rebuilt{};
  BuildCommandList(Commands(), rebuilt);
  EXPECT_EQ(rebuilt, ListOf(Entries({{Bytes({0, 73}), 9}})));
  // Without the reset the old secondary would still be in the table and fail the last check.
  ResetCommandTable();
  ParseCommandList(rebuilt, Commands());
  EXPECT_EQ(Commands()[9].primary.keys, Bytes({0, 73}));
  EXPECT_TRUE(Commands()[9].secondary.keys.empty());
}

TEST_F(KeyboardLayoutTest, RebuildPutsCommandsInAscendingOrderPrimaryFirst) {
  const std::vector<std::uint8_t> sorted =
      Entries({{"\x13", 0}, {Bytes({0, 75}), 0}, {"\x04", 1}, {Bytes({11, 'B'}), 52}, {"123456", 253}});
  // For command 0 the two entries keep their relative order, since the first one met becomes the
  // primary; only the order between commands is mixed up.
  const std::vector<std::uint8_t> shuffled =
      Entries({{"123456", 253}, {Bytes({11, 'B'}), 52}, {"\x13", 0}, {"\x04", 1}, {Bytes({0, 75}), 0}});
  ParseCommandList(ListOf(shuffled), Commands());
  List rebuilt{};
  BuildCommandList(Commands(), rebuilt);
  EXPECT_EQ(rebuilt, ListOf(sorted));

  ResetCommandTable();
  List same = ListOf(sorted);
  // Fills the unused room with rubbish but spares the closing zero and the buffer's last byte. The
  // parser must stop before it and the rebuild must clear it.
  std::fill(same.begin() + static_cast<std::ptrdiff_t>(sorted.size() + 1), same.end() - 1, 0xEE);
  ParseCommandList(same, Commands());
  // Source and target are the same buffer. That works because the parser has copied the keys into
  // the table before the rebuild clears the list.
  BuildCommandList(Commands(), same);
  EXPECT_EQ(same, ListOf(sorted));  // behind the closing zero only zeros
}

TEST_F(KeyboardLayoutTest, AListThatFillsTheWholeRoomStillEnds) {
  // 128 entries of 6 keys take exactly 1024 bytes; the buffer's own zero ends them.
  std::vector<std::uint8_t> room;
  for (int n = 0; n < 128; ++n) {
    const std::vector<std::uint8_t> entry = Entries({{std::string(6, static_cast<char>('a' + n % 26)), n}});
    room.insert(room.end(), entry.begin(), entry.end());
  }
  ASSERT_EQ(room.size(), 1024U);
  const List list = ListOf(room);
  // The entries need 1024 bytes and their closing zero one more, which a list size of 1024 does
  // not cover. The parser still reads them, since it stops at the end of the room.
  EXPECT_EQ(CheckCommandList(list.data(), 1024), ListProblem::kTooLongForSize);
  ParseCommandList(list, Commands());
  // 127 % 26 = 23, and 'a' + 23 is 'x'.
  EXPECT_EQ(Commands()[127].primary.keys, std::string(6, 'x'));
  EXPECT_EQ(RebuiltListSize(Commands()), 1025U);
}

// The bytes in room are followed by zeros up to the end of the buffer, so a short list is closed
// unless its last entry is itself cut off.
struct CheckCase {
  const char* what;
  std::vector<std::uint8_t> room;
  std::uint16_t list_size;
  ListProblem problem;
};

TEST(CheckCommandList, FindsEachKindOfDamage) {
  // 341 entries of 3 bytes take 1023, so the next one starts on the last byte of the room and its
  // keys and code lie outside. The vector ends up at 1026 bytes, which the copy below cuts to
  // 1024.
  std::vector<std::uint8_t> endless;
  while (endless.size() < 1024) endless.insert(endless.end(), {1, 'a', 7});
  std::vector<std::uint8_t> full;  // 256 entries end exactly at the room's end
  while (full.size() < 1024) full.insert(full.end(), {2, 'a', 'b', 7});
  std::vector<std::uint8_t> overlong(full.begin(), full.begin() + 1020);
  overlong.insert(overlong.end(), {3, 'x', 'y', 'z'});  // its code would stand at 1024
  // The size cases turn on the closing zero: {1, 'a', 3} needs 4 bytes, so size 4 passes and 3
  // does not, and even an empty list needs one byte.
  const CheckCase cases[] = {
      {"empty", {}, 1024, ListProblem::kNone},
      {"empty in no room", {}, 0, ListProblem::kTooLongForSize},
      {"one entry", {1, 'a', 3}, 4, ListProblem::kNone},
      {"one entry, size too small", {1, 'a', 3}, 3, ListProblem::kTooLongForSize},
      {"six keys", {6, 1, 2, 3, 4, 5, 6, 9}, 1024, ListProblem::kNone},
      {"seven keys", {1, 'a', 3, 7, 1, 2, 3, 4, 5, 6, 7, 9}, 1024, ListProblem::kEntryTooLong},
      {"length 255", {255}, 1024, ListProblem::kEntryTooLong},
      {"no end", endless, 1024, ListProblem::kNoEnd},
      {"full room", full, 1024, ListProblem::kTooLongForSize},
      {"last entry past the room", overlong, 1024, ListProblem::kNoEnd},
  };
  for (const CheckCase& c : cases) {
    List list{};
    std::copy(c.room.begin(), c.room.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(c.room.size(), 1024)),
              list.begin());
    EXPECT_EQ(CheckCommandList(list.data(), c.list_size), c.problem) << c.what;
  }
  // Each sentence, with the note about the executable behind it, fits the
  // 80 columns a fatal message has.
  for (const ListProblem problem : {ListProblem::kNone, ListProblem::kEntryTooLong,
                                    ListProblem::kNoEnd, ListProblem::kTooLongForSize}) {
    EXPECT_FALSE(DescribeListProblem(problem).empty());
    EXPECT_LE(DescribeListProblem(problem).size() + std::string(" QV.EXE may be corrupted.").size(), 80U);
  }
}

TEST(ParseCommandList, DamagedListsAreReadOnlyWithinTheBuffer) {
  List list;
  // Read as entries, this is six keys of value 6 for command 6, 8 bytes at a time. 128 of them
  // fill the room, the first two take the slots and the rest are dropped as further definitions.
  list.fill(6);
  ResetCommandTable();
  ParseCommandList(list, Commands());
  EXPECT_EQ(Commands()[6].primary.keys, std::string(6, '\x06'));
  // A length of 200 is above the six-key limit, so the parser stops at the first byte.
  list.fill(200);
  ParseCommandList(list, Commands());
  // These tests have no fixture to clean up, so the shared table is emptied by hand before and
  // after.
  ResetCommandTable();
}

// Runs against a sample executable in a scratch folder.
class LoadedLayoutTest : public testing::KeyboardTest {
 protected:
  // Keeps the sample's bytes as well as writing them, so a test can later compare the file with
  // what it started from.
  void Open(const tools::SampleOptions& options) {
    sample_ = tools::BuildSampleExecutable(options);
    WriteBytes("QV.EXE", sample_.bytes);
    installer::OpenEditorExecutable("QV.EXE", "3.0 ");
  }
  // Runs before the members are destroyed, so the file is closed while the scratch folder still
  // exists. Tests that close it themselves come through here a second time.
  void TearDown() override {
    installer::CloseEditorExecutable();
    testing::KeyboardTest::TearDown();
  }
  std::size_t KeyboardOffset() const {
    return sample_.area_offsets[static_cast<std::size_t>(tools::Area::kKeyboard)];
  }
  // Expects the run to end through FatalError with the message on screen.
  void ExpectFatal(const std::string& message) {
    try {
      LoadKeyboardArea();
      // A non-fatal failure, so the checks of the screen and the file still run.
      ADD_FAILURE() << "no fatal error";
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.code, 1);
    }
    EXPECT_NE(ScreenText().find(message), std::string::npos) << ScreenText();
    // A refused load must not have touched the file.
    EXPECT_EQ(ReadBytes("QV.EXE"), sample_.bytes);
  }

  ScratchFolder folder_;
  tools::SampleExecutable sample_;
};

TEST_F(LoadedLayoutTest, LoadsTheListAndItsPlace) {
  Open({});
  const LoadedArea area = LoadKeyboardArea();
  EXPECT_EQ(area.list_size, 1024);
  // The offset of the list, behind the size word, and not that of the area.
  EXPECT_EQ(area.list_offset, KeyboardOffset() + 2);
  const std::vector<std::uint8_t> list = tools::DefaultCommandList();
  EXPECT_TRUE(std::equal(list.begin(), list.end(), ListBuffer().begin()));
  EXPECT_EQ(ListBuffer()[1024], 0);
}

TEST_F(LoadedLayoutTest, ListSizesAboveTheRoomAreRefused) {
  // 1025 is the first size refused. The other two would be negative in a signed 16-bit number and
  // pass a signed comparison.
  for (const std::uint16_t size : {1025, 32768, 65535}) {
    // The message is the same for every size, so one left on the screen could satisfy the next
    // search.
    Reset();
    tools::SampleOptions options;
    options.list_size = size;
    Open(options);
    ExpectFatal("Command list is too large. QV.EXE may be corrupted.");
    installer::CloseEditorExecutable();
  }
}

TEST_F(LoadedLayoutTest, AMissingAreaIsFatal) {
  tools::SampleOptions options;
  options.areas[static_cast<std::size_t>(tools::Area::kKeyboard)].present = false;
  Open(options);
  ExpectFatal("Unable to locate keyboard installation area");
}

TEST_F(LoadedLayoutTest, ADamagedListRoomIsFatalBeforeAnythingIsRead) {
  tools::SampleOptions options;
  // A sound entry of four bytes comes first and the length of 9 stands behind it, so the check has
  // to walk the list and not just look at its start.
  options.list_room = std::vector<std::uint8_t>{2, 1, 1, 5, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3};
  Open(options);
  ExpectFatal("A key sequence in the command list exceeds 6 bytes. QV.EXE may be corrupted.");

  Reset();
  std::vector<std::uint8_t> endless;
  while (endless.size() < 1024) endless.insert(endless.end(), {1, 'a', 7});
  options.list_room = endless;
  Open(options);
  ExpectFatal("The command list has no end within its 1024 bytes. QV.EXE may be corrupted.");
}

TEST_F(LoadedLayoutTest, WriteBackCoversTheFirstNBytesOnly) {
  tools::SampleOptions options;
  // Only the size is small. The room still holds the default list, and loading accepts it because
  // the list is checked against the room.
  options.list_size = 40;
  Open(options);
  const LoadedArea area = LoadKeyboardArea();
  InitCommandTable(Commands());
  ParseCommandList(ListBuffer(), Commands());
  // Makes the rebuilt list short enough for the 40 bytes, as WriteKeyboardArea expects of its
  // caller.
  for (auto& entry : Commands()) entry.primary.keys.clear(), entry.secondary.keys.clear();
  Commands()[3].primary.keys = Bytes({0, 59});
  Commands()[1].secondary.keys = "\x01\x02";
  WriteKeyboardArea(Commands(), ListBuffer(), area);
  installer::CloseEditorExecutable();

  std::vector<std::uint8_t> expected = sample_.bytes;
  // 8 bytes in all: 2, 1, 2, 1 for the lone secondary of command 1, then 2, 0, 59, 3.
  const std::vector<std::uint8_t> list = Entries({{"\x01\x02", 1}, {Bytes({0, 59}), 3}});
  // The other 32 bytes of the 40 become zero, and the default list stays in place from byte 40 on.
  // Comparing the entire file also catches a write anywhere else.
  std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(area.list_offset), 40, 0);
  std::copy(list.begin(), list.end(), expected.begin() + static_cast<std::ptrdiff_t>(area.list_offset));
  EXPECT_EQ(ReadBytes("QV.EXE"), expected);
}

TEST_F(LoadedLayoutTest, ListSizeZeroIsReadFromTheRoomAndWritesNothing) {
  tools::SampleOptions options;
  options.list_size = 0;
  Open(options);
  const LoadedArea area = LoadKeyboardArea();
  ParseCommandList(ListBuffer(), Commands());
  // The stored size limits writing, not parsing, so the entries in the room still reach the table.
  EXPECT_FALSE(Commands()[0].primary.keys.empty());
  // Rebuilds the buffer as usual but writes zero bytes, which is no error, so the file stays as it
  // was.
  WriteKeyboardArea(Commands(), ListBuffer(), area);
  installer::CloseEditorExecutable();
  EXPECT_EQ(ReadBytes("QV.EXE"), sample_.bytes);
}

}  // namespace
}  // namespace keyboard
