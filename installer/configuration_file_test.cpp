/*
 * Each test builds a small editor executable as QV.EXE, writes or loads a configuration file, and
 * compares the bytes left on disk, the screen rows and the exit code with expected ones. The
 * fixture's Open builds the sample, opens it and locates its areas, and has to come before
 * WriteConfigurationFile or LoadConfigurationFile. Expected files are assembled by
 * ConfigurationFile from the same SampleOptions as the executable, so both hold the same area
 * contents. The open executable and the console are shared state: tests that loop over cases reset
 * both at the start of each round, and close the executable before reading QV.EXE back.
 */
#include "installer/configuration_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "install_base/installer_test_support.h"
#include "tools/sample_executable.h"

namespace installer {
namespace {

using testing::EndCode;
using testing::ReadBytes;
using testing::WriteBytes;
using tools::Area;

std::size_t Index(Area area) { return static_cast<std::size_t>(area); }

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Both ends are included: Rows(6, 7) gives two rows, and a last row below the first gives an empty
// vector.
std::vector<std::string> Rows(int first, int last) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) rows.push_back(pc::testing::ScreenRow(row));
  return rows;
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// A length byte, then the characters without a closing zero: "CFG3.0.010d" becomes 11 and its 11
// characters, 12 bytes in all. The length has to fit one byte, so the text may have at most 255
// characters.
std::vector<std::uint8_t> Prefixed(std::string_view text) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(text.size())};
  Append(bytes, Bytes(text));
  return bytes;
}

// A configuration file as the installer writes it, from area contents.
std::vector<std::uint8_t> ConfigurationFile(std::string_view version_field, const std::vector<std::uint8_t>& list_room,
                                            const tools::SampleOptions& options) {
  // The offsets used by the tests below follow from this order: the version field takes bytes 0 to
  // 11, the keyboard marker with its length byte 12 to 38, and the list room 39 to 1062. The
  // screen marker therefore starts at 1063.
  std::vector<std::uint8_t> file = Prefixed(version_field);
  Append(file, Prefixed("KEYBOARD INSTALLATION AREA"));
  Append(file, list_room);
  Append(file, Prefixed("SCREEN INSTALLATION AREA"));
  Append(file, tools::AreaContents(Area::kScreen, options));
  Append(file, Prefixed("MAIN INSTALLATION AREA"));
  Append(file, tools::AreaContents(Area::kMain, options));
  return file;
}

// Fills the list up to 1024 bytes with zeros, the first of which ends it, as a length byte of 0
// starts no entry. A longer list would be cut without notice.
std::vector<std::uint8_t> ListRoom(const std::vector<std::uint8_t>& list) {
  std::vector<std::uint8_t> room = list;
  room.resize(1024, 0);
  return room;
}

// A list room of its own for loading: one entry per binding, code order.
std::vector<std::uint8_t> OtherListRoom() {
  std::vector<std::uint8_t> list;
  for (const tools::KeyBinding& b : tools::DefaultLayout()) {
    // Leaving the loop here relies on the rising order: a smaller code behind the first one above
    // 40 would be lost.
    if (b.code > 40) break;
    // An entry is the number of key bytes, the key bytes themselves and then the command code, so
    // a one-byte key x for command 7 reads 1, 'x', 7.
    list.push_back(static_cast<std::uint8_t>(b.primary.size()));
    Append(list, Bytes(b.primary));
    list.push_back(b.code);
  }
  return ListRoom(list);
}

// folder_ is constructed before SetUp and destroyed after TearDown, so the editor executable is
// reset while the folder still exists.
class ConfigurationFileTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetInstaller(); }
  void TearDown() override { ResetEditorExecutable(); }

  // The order matters: the sample has to be on disk before it is opened, and open before its areas
  // are located. The options are kept because DefaultFile derives the expected contents from them.
  // A second call within one test follows ResetEditorExecutable.
  void Open(const tools::SampleOptions& options) {
    options_ = options;
    sample_ = tools::BuildSampleExecutable(options);
    WriteBytes("QV.EXE", sample_.bytes);
    OpenEditorExecutable("QV.EXE", "3.0 ");
    LocateAreas();
  }

  // Depends on the options of the last Open, so it is called after it; before that it would
  // describe a sample with default options.
  std::vector<std::uint8_t> DefaultFile() const {
    return ConfigurationFile("CFG3.0.010d", ListRoom(tools::DefaultCommandList()), options_);
  }

  testing::ScratchFolder folder_;
  tools::SampleOptions options_;
  tools::SampleExecutable sample_;
};

TEST_F(ConfigurationFileTest, ExtractWritesTheAreasByteForByte) {
  Open({});
  EXPECT_TRUE(WriteConfigurationFile(nullptr));
  const std::vector<std::uint8_t> file = ReadBytes("QV.CFG");
  ASSERT_EQ(file.size(), kConfigurationFileSize);
  EXPECT_EQ(file, DefaultFile());
  // The expected file gets its length bytes from Prefixed, so this literal checks the first one
  // independently of that helper.
  EXPECT_EQ(file[0], 11);
  EXPECT_EQ(pc::testing::ScreenRow(5), "Writing Configuration items");
  // An error line would stand on this row, directly under the progress line.
  EXPECT_EQ(pc::testing::ScreenRow(6), "");
  EXPECT_FALSE(std::filesystem::exists("QV.$$$"));
}

TEST_F(ConfigurationFileTest, AfterAConfigurationTheListBufferIsWritten) {
  Open({});
  // One byte longer than the list room. That last byte is 0 and would land on index 1026 of the
  // keyboard area, behind 2 size bytes and 1024 list bytes, if the copy ran one byte too far; the
  // check of 0xA5 below would then fail.
  std::array<std::uint8_t, 1025> list_buffer{};
  const std::vector<std::uint8_t> room = OtherListRoom();
  std::copy(room.begin(), room.end(), list_buffer.begin());
  EXPECT_TRUE(WriteConfigurationFile(list_buffer.data()));
  EXPECT_EQ(ReadBytes("QV.CFG"), ConfigurationFile("CFG3.0.010d", room, options_));
  EXPECT_EQ(Areas().keyboard[1026], 0xA5);  // the area's own closing byte stays
}

TEST_F(ConfigurationFileTest, ReplacesAnEarlierFileKeepingItsPermissions) {
  // The lower-case name makes the writer find the earlier file without regard to case, although it
  // writes under the name QV.CFG.
  WriteBytes("qv.cfg", {1, 2, 3});
  std::filesystem::permissions("qv.cfg", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Open({});
  EXPECT_TRUE(WriteConfigurationFile(nullptr));
  EXPECT_EQ(ReadBytes("qv.cfg"), DefaultFile());
  EXPECT_FALSE(std::filesystem::exists("QV.CFG"));  // the same file, no second one
  EXPECT_EQ(std::filesystem::status("qv.cfg").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ConfigurationFileTest, ALinkUnderTheTemporaryNameIsNotWrittenThrough) {
  WriteBytes("VICTIM", {1, 2, 3});
  std::filesystem::create_symlink("VICTIM", "QV.$$$");
  Open({});
  EXPECT_TRUE(WriteConfigurationFile(nullptr));
  EXPECT_EQ(ReadBytes("VICTIM"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes("QV.CFG"), DefaultFile());
  EXPECT_FALSE(std::filesystem::is_symlink("QV.CFG"));
  // symlink_status looks at the link itself, so even a link whose target is gone would count as
  // left behind.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("QV.$$$")));
}

TEST_F(ConfigurationFileTest, MissingAreaIsReportedWithCodeZeroAndNoFileIsLeft) {
  for (Area missing : {Area::kScreen, Area::kMain, Area::kKeyboard}) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    // With an earlier file present the second line would say that the old one is kept, so each
    // round starts without one.
    std::filesystem::remove("QV.CFG");
    tools::SampleOptions options;
    options.areas[Index(missing)].present = false;
    Open(options);
    EXPECT_FALSE(WriteConfigurationFile(nullptr));
    EXPECT_EQ(Rows(6, 7), (std::vector<std::string>{"*** ERROR <0> WRITING QV.CFG - ERASING FILE", "No QV.CFG was written"}))
        << tools::MarkerText(missing);
    EXPECT_FALSE(std::filesystem::exists("QV.CFG"));
    EXPECT_FALSE(std::filesystem::exists("QV.$$$"));
  }
}

TEST_F(ConfigurationFileTest, AnErrorLeavesAnEarlierFileAsItWas) {
  const std::vector<std::uint8_t> earlier = {9, 8, 7, 6};
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool code_zero;
    std::string why;  // the reason for the number, on the next row
  };
  // The number in the error line is 0 when an area is missing, since no system call failed; the
  // other two cases carry a system error and its text. The first needs no preparation because
  // code_zero takes the screen area out of the sample below.
  const Case cases[] = {
      {"area missing", [] {}, true, ""},
      {"temporary file cannot be made", [] { std::filesystem::create_directory("QV.$$$"); }, false,
       "Is a directory"},
      {"read-only QV.CFG", [] { testing::MakeReadOnly("QV.CFG"); }, false, "Permission denied"},
  };
  for (const Case& c : cases) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    // Also removes the directory made by an earlier round, as std::filesystem::remove deletes an
    // empty one.
    std::filesystem::remove("QV.$$$");
    // Gives write permission back, so that a case placed after the read-only one can still have
    // its file rewritten.
    if (std::filesystem::exists("QV.CFG")) std::filesystem::permissions("QV.CFG", std::filesystem::perms::owner_all);
    WriteBytes("QV.CFG", earlier);
    // Runs after the earlier file is written, because one case changes the permissions of that
    // file.
    c.prepare();
    tools::SampleOptions options;
    options.areas[Index(Area::kScreen)].present = !c.code_zero;
    Open(options);
    EXPECT_FALSE(WriteConfigurationFile(nullptr));
    const std::string line = pc::testing::ScreenRow(6);
    EXPECT_TRUE(line.starts_with("*** ERROR <")) << c.name << ": " << line;
    EXPECT_TRUE(line.ends_with("> WRITING QV.CFG - ERASING FILE")) << c.name << ": " << line;
    // Compares two truth values: the line must have the exact <0> form when an area is missing and
    // must not have it otherwise.
    EXPECT_EQ(line == "*** ERROR <0> WRITING QV.CFG - ERASING FILE", c.code_zero) << c.name << ": " << line;
    // The reason for the number, then what is kept.
    std::vector<std::string> below = {"The old QV.CFG is kept"};
    if (!c.why.empty()) below.insert(below.begin(), c.why);
    // Without a system reason this reads row 7 alone, with one rows 7 and 8.
    EXPECT_EQ(Rows(7, 6 + static_cast<int>(below.size())), below) << c.name;
    EXPECT_EQ(ReadBytes("QV.CFG"), earlier) << c.name;
  }
}

TEST_F(ConfigurationFileTest, LoadWritesTheListRoomBetweenTheAreasOwnSizeAndClosingByte) {
  tools::SampleOptions options;
  // The configuration file holds neither the list size nor the closing byte, so these values can
  // only survive in the executable if the load leaves them alone.
  options.list_size = 900;
  options.closing_byte = 0x3C;
  const std::vector<std::uint8_t> room = OtherListRoom();
  // Both accepted version fields have 11 characters, so the list room starts at byte 39 in either
  // file.
  for (const char* version : {"CFG3.0.010d", "CFG2.10.004"}) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    Open(options);
    WriteBytes("MY.CFG", ConfigurationFile(version, room, options));
    testing::MakeReadOnly("MY.CFG");  // read only, never changed
    LoadConfigurationFile("my.cfg");
    CloseEditorExecutable();
    const std::vector<std::uint8_t> exe = ReadBytes("QV.EXE");
    const std::size_t at = sample_.area_offsets[Index(Area::kKeyboard)];
    ASSERT_EQ(exe.size(), sample_.bytes.size());
    // The size is stored low byte first: 900 is 3 * 256 + 132, so the bytes are 132 and 3.
    EXPECT_EQ(exe[at], 900 & 0xFF) << version;
    EXPECT_EQ(exe[at + 1], 900 >> 8) << version;
    EXPECT_TRUE(std::equal(room.begin(), room.end(), exe.begin() + static_cast<std::ptrdiff_t>(at + 2))) << version;
    EXPECT_EQ(exe[at + 1026], 0x3C) << version;
    // Nothing else of the executable changed.
    std::vector<std::uint8_t> expected = sample_.bytes;
    std::copy(room.begin(), room.end(), expected.begin() + static_cast<std::ptrdiff_t>(at + 2));
    EXPECT_EQ(exe, expected) << version;
    EXPECT_EQ(ReadBytes("MY.CFG"), ConfigurationFile(version, room, options));
    // The file is read-only by now, which would stand in the way of writing the next round's
    // version under the same name.
    std::filesystem::remove("MY.CFG");
  }
}

TEST_F(ConfigurationFileTest, LoadAcceptsAFileEndingBehindTheListRoom) {
  Open({});
  std::vector<std::uint8_t> file = ConfigurationFile("CFG3.0.010d", OtherListRoom(), options_);
  // Keeps 12 bytes of version field, 27 of marker and 1024 of list room. The screen and main parts
  // are gone, and loading does not need them.
  file.resize(1063);
  WriteBytes("CUT.CFG", file);
  LoadConfigurationFile("CUT.CFG");
  // Leaves out the 2 size bytes in front and the closing byte behind, which is the list room
  // alone.
  EXPECT_EQ(std::vector<std::uint8_t>(Areas().keyboard.begin() + 2, Areas().keyboard.end() - 1), OtherListRoom());
}

TEST_F(ConfigurationFileTest, LoadRefusals) {
  const std::vector<std::uint8_t> good = ConfigurationFile("CFG3.0.010d", OtherListRoom(), {});
  // Overwrites bytes in place and keeps the file's size, so a refusal comes from the content and
  // not from the length.
  auto with = [&good](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> file = good;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
  };
  auto cut = [&good](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
  struct Case {
    const char* name;
    std::string argument;  // the name given; the file is written as BAD.CFG
    std::optional<std::vector<std::uint8_t>> file;
    int code;
    std::string reason;
    std::string why = {};  // the system's reason, on the row under the line
  };
  // Byte 12 is where the keyboard marker begins, so this file lacks just the leading 11 and
  // everything behind it moves one byte forward.
  std::vector<std::uint8_t> no_length_byte = Bytes("CFG3.0.010d");
  Append(no_length_byte, std::vector<std::uint8_t>(good.begin() + 12, good.end()));
  // The codes follow the order of the checks: 21 for the version field, 22 for the marker, 23 for
  // the list room. The cut sizes sit on the borders: 11 bytes end inside the version field and 12
  // complete it, 38 miss the marker's last byte and 39 complete it, and 1062 are one short of the
  // full room.
  const Case cases[] = {
      {"missing file", "NONE.CFG", std::nullopt, 21, "IS NOT A VALID CONFIG FILE", "No such file or directory"},
      {"a folder", "DIR.CFG", std::nullopt, 21, "IS NOT A VALID CONFIG FILE", "Is a directory"},
      {"empty file", "BAD.CFG", std::vector<std::uint8_t>{}, 21, "IS NOT A VALID CONFIG FILE"},
      {"11 bytes", "BAD.CFG", cut(11), 21, "IS NOT A VALID CONFIG FILE"},
      {"no length byte", "BAD.CFG", no_length_byte, 21, "IS NOT A VALID CONFIG FILE"},
      {"other version", "BAD.CFG", with(0, Prefixed("CFG3.0.010e")), 21, "IS NOT A VALID CONFIG FILE"},
      {"wrong length byte", "BAD.CFG", with(0, {12}), 21, "IS NOT A VALID CONFIG FILE"},
      {"12 bytes", "BAD.CFG", cut(12), 22, "DOES NOT CONTAIN KEYBOARD LAYOUT"},
      {"marker cut", "BAD.CFG", cut(38), 22, "DOES NOT CONTAIN KEYBOARD LAYOUT"},
      {"other marker", "BAD.CFG", with(12, Prefixed("SCREEN INSTALLATION AREA")), 22,
       "DOES NOT CONTAIN KEYBOARD LAYOUT"},
      {"marker in lower case", "BAD.CFG", with(13, Bytes("keyboard")), 22, "DOES NOT CONTAIN KEYBOARD LAYOUT"},
      {"39 bytes", "BAD.CFG", cut(39), 23, "HAS INVALID LENGTH"},
      {"1062 bytes", "BAD.CFG", cut(1062), 23, "HAS INVALID LENGTH"},
  };
  std::filesystem::create_directory("DIR.CFG");
  for (const Case& c : cases) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    std::filesystem::remove("BAD.CFG");
    // The two cases without contents name something other than BAD.CFG, so nothing is written for
    // them.
    if (c.file) WriteBytes("BAD.CFG", *c.file);
    Open({});
    EXPECT_EQ(EndCode([&] { LoadConfigurationFile(c.argument); }), c.code) << c.name;
    std::vector<std::string> lines = {"**** ERROR " + c.argument + " " + c.reason + "  *****"};
    if (!c.why.empty()) lines.push_back(c.why);
    lines.insert(lines.end(), {"", "INSTALLATION ABORTED", ""});
    // The message takes rows 5 to 8, or 5 to 9 when the system's reason is put under the first
    // line.
    EXPECT_EQ(Rows(5, 5 + static_cast<int>(lines.size()) - 1), lines) << c.name;
    CloseEditorExecutable();
    EXPECT_EQ(ReadBytes("QV.EXE"), sample_.bytes) << c.name;
  }
}

// "/L QV.CFG" leaves the switch's own argument without a name.
TEST_F(ConfigurationFileTest, LoadWithoutANameSaysWhereTheNameGoes) {
  // A valid file lies in the folder, so the refusal can only come from the empty name.
  WriteBytes("QV.CFG", ConfigurationFile("CFG3.0.010d", OtherListRoom(), {}));
  Open({});
  EXPECT_EQ(EndCode([] { LoadConfigurationFile(""); }), 21);
  EXPECT_EQ(Rows(5, 8), (std::vector<std::string>{"/L needs the file name right after it: /LQV.CFG", "",
                                                 "INSTALLATION ABORTED", ""}));
  CloseEditorExecutable();
  EXPECT_EQ(ReadBytes("QV.EXE"), sample_.bytes);
}

TEST_F(ConfigurationFileTest, LoadRefusesListsTheEditorCouldNotRead) {
  std::vector<std::uint8_t> endless;  // entries of one key right up to the end of the room
  while (endless.size() < 1024) endless.insert(endless.end(), {1, 'x', 7});
  // After 341 entries 1023 bytes are used, so one more is added and cut here. The last byte is
  // then a length of 1 whose key would lie outside the room, and no zero is ever met.
  endless.resize(1024);
  std::vector<std::uint8_t> too_long = OtherListRoom();
  // Replaces the first entry's length byte by one more than the 6 key bytes allowed.
  too_long[0] = 7;
  std::vector<std::uint8_t> exactly_100(99, 0);
  // The last pass has i = 96 and fills bytes 96 to 98. The key byte and the code both grow by one
  // per entry, so no two entries are alike.
  for (std::size_t i = 0; i + 3 <= 99; i += 3) {
    exactly_100[i] = 1;
    exactly_100[i + 1] = static_cast<std::uint8_t>('a' + i / 3);
    exactly_100[i + 2] = static_cast<std::uint8_t>(i / 3);
  }
  exactly_100.resize(1024, 0);  // 33 entries of 3 bytes and the zero: 100 bytes
  struct Case {
    const char* name;
    std::vector<std::uint8_t> room;
    std::uint16_t list_size;
    std::string reason;  // empty: loaded
  };
  // The closing zero counts towards the list size: the 100-byte list fits 100 but not 99, and the
  // default list fits 1001 but not 1000. A list size of 0 lifts this limit, yet the entries are
  // still checked.
  const Case cases[] = {
      {"entry longer than 6", too_long, 1024, "HAS A KEY SEQUENCE LONGER THAN 6 BYTES"},
      {"no end in the room", endless, 1024, "HAS A KEYBOARD LAYOUT WITHOUT AN END"},
      {"longer than the list size", ListRoom(tools::DefaultCommandList()), 1000,
       "HAS A KEYBOARD LAYOUT TOO LONG FOR QV.EXE"},
      {"one byte over the list size", exactly_100, 99, "HAS A KEYBOARD LAYOUT TOO LONG FOR QV.EXE"},
      {"exactly the list size", exactly_100, 100, ""},
      {"the whole room", ListRoom(tools::DefaultCommandList()), 1001, ""},
      // The editor reads none of the list: the room is written all the same.
      {"list size 0", ListRoom(tools::DefaultCommandList()), 0, ""},
      {"list size 0, a damaged list", too_long, 0, "HAS A KEY SEQUENCE LONGER THAN 6 BYTES"},
  };
  for (const Case& c : cases) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    tools::SampleOptions options;
    options.list_size = c.list_size;
    Open(options);
    WriteBytes("LIST.CFG", ConfigurationFile("CFG3.0.010d", c.room, options));
    const int code = EndCode([] { LoadConfigurationFile("LIST.CFG"); });
    CloseEditorExecutable();
    if (c.reason.empty()) {
      // EndCode gives -1 when the call returns without ending the run.
      EXPECT_EQ(code, -1) << c.name;
      const std::vector<std::uint8_t> exe = ReadBytes("QV.EXE");
      const auto at = static_cast<std::ptrdiff_t>(sample_.area_offsets[Index(Area::kKeyboard)] + 2);
      EXPECT_TRUE(std::equal(c.room.begin(), c.room.end(), exe.begin() + at)) << c.name;
      continue;
    }
    EXPECT_EQ(code, 23) << c.name;
    EXPECT_EQ(pc::testing::ScreenRow(5), "**** ERROR LIST.CFG " + c.reason + "  *****") << c.name;
    // These refusals have no system reason, so the blank line is on row 6 and this one on row 7.
    EXPECT_EQ(pc::testing::ScreenRow(7), "INSTALLATION ABORTED") << c.name;
    EXPECT_EQ(ReadBytes("QV.EXE"), sample_.bytes) << c.name;
  }
}

TEST_F(ConfigurationFileTest, LoadIntoAnExecutableWithoutKeyboardAreaIsFatal) {
  tools::SampleOptions options;
  options.areas[Index(Area::kKeyboard)].present = false;
  Open(options);
  // The file itself can be loaded, so the missing keyboard area is the one cause left for the
  // fatal error.
  WriteBytes("MY.CFG", DefaultFile());
  EXPECT_EQ(EndCode([] { LoadConfigurationFile("MY.CFG"); }), 1);
  EXPECT_EQ(pc::testing::ScreenRow(2), "Unable to locate keyboard installation area - press Enter");
}

}  // namespace
}  // namespace installer
