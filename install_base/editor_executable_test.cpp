/*
 * Runs the marker scan, area reads, writes and change check against sample executables built in
 * memory and written to a scratch folder. A sample keeps the bytes it was built from, so a test
 * can alter the file on disk and still compare with the original; the difference shows whether
 * ReadArea answered from its window or went back to the file. The state behind these functions is
 * one static object for the whole process, hence the resets between tests and between cases of a
 * loop. Opening comes first, then locating or reading, then writing or checking, because the later
 * steps use the stamp, offsets and window left by the earlier ones.
 */
#include "install_base/editor_executable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "install_base/installer_test_support.h"
#include "pc/console.h"
#include "pc/video_memory.h"
#include "tools/sample_executable.h"

namespace installer {
namespace {

using testing::EndCode;
using tools::Area;

// The same number selects an entry in a sample's area_offsets and in SampleOptions::areas, so the
// enumerators have to follow the order of both.
std::size_t Index(Area area) { return static_cast<std::size_t>(area); }

TEST(FindMarkerTest, Table) {
  struct Case {
    std::string buffer;
    // Given apart from the buffer's size because the scan window keeps old bytes behind its filled
    // part after a short read, and a marker lying there must not match.
    std::size_t valid;
    std::string marker;
    // Position of the marker's first character, not of a length byte before it: the row with byte
    // 26 ahead of 26 letters expects 1. Position 0 is a real match, so "not found" needs nullopt.
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {"xxABCxx", 7, "ABC", 2},
      {"ABCxx", 5, "ABC", 0},
      {"xxABC", 5, "ABC", 2},          // ends on the last valid byte
      {"xxABC", 4, "ABC", std::nullopt},  // its last character is not valid
      {"ABABCABC", 8, "ABC", 2},       // the first whole match
      {"AB", 2, "ABC", std::nullopt},  // fewer valid bytes than the marker
      {"ABC", 3, "", std::nullopt},    // an empty marker finds nothing
      {"", 0, "A", std::nullopt},
      {std::string("\x1a" "KEYBOARD INSTALLATION AREA", 27), 27, "KEYBOARD INSTALLATION AREA", 1},
      {"keyboard installation area", 26, "KEYBOARD INSTALLATION AREA", std::nullopt},  // case matters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindMarker(reinterpret_cast<const std::uint8_t*>(c.buffer.data()), c.valid, c.marker), c.expected)
        << c.buffer << " / " << c.marker;
  }
}

// The scratch folder is a member, so it exists before SetUp runs and is destroyed only after
// TearDown has closed the executable inside it.
class EditorExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetInstaller(); }
  // Closes the file if a test left it open and drops the window, offsets and stamp, which would
  // otherwise carry over into the next test through the static state.
  void TearDown() override { ResetEditorExecutable(); }

  // Returns the sample as well as writing it: its bytes stay as built when a test later changes
  // the file, and its area_offsets are the expected results of the search.
  tools::SampleExecutable Make(const tools::SampleOptions& options, const char* name = "QV.EXE") {
    tools::SampleExecutable sample = tools::BuildSampleExecutable(options);
    testing::WriteBytes(name, sample.bytes);
    return sample;
  }

  // Expected contents of an area, taken from memory and not from the disk. The area must lie whole
  // within the sample's bytes, so this does not suit a sample whose area was cut off.
  std::vector<std::uint8_t> Slice(const tools::SampleExecutable& sample, Area area) {
    const auto from = sample.bytes.begin() + static_cast<std::ptrdiff_t>(sample.area_offsets[Index(area)]);
    return {from, from + static_cast<std::ptrdiff_t>(tools::AreaSize(area))};
  }

  testing::ScratchFolder folder_;
};

TEST_F(EditorExecutableTest, BannerThenTheAreasFromOneFile) {
  const tools::SampleOptions options;
  const tools::SampleExecutable sample = Make(options, "qv.exe");  // found whatever its case
  OpenEditorExecutable("QV.EXE", "3.0 ");
  LocateAreas();
  EXPECT_EQ(pc::testing::ScreenRow(1), "");
  // The version is passed as "3.0 " with a trailing blank, yet the expected row ends at "3.0":
  // ScreenRow gives the row without its trailing blanks.
  EXPECT_EQ(pc::testing::ScreenRow(2), "QV.EXE Installation Program Version 3.0");
  EXPECT_EQ(pc::testing::ScreenRow(3), "");
  EXPECT_EQ(pc::testing::ScreenRow(4), "Locating configuration items");
  EXPECT_EQ(pc::Video().Attribute(1, 4), screen::Colours().heading);
  // No text reaches the bottom right cell, so its attribute can only come from the clear, which
  // must therefore happen after the heading attribute is set.
  EXPECT_EQ(pc::Video().Attribute(80, 25), screen::Colours().heading);
  const InstallationAreas& a = Areas();
  EXPECT_EQ(a.keyboard_offset, sample.area_offsets[Index(Area::kKeyboard)]);
  EXPECT_EQ(a.screen_offset, sample.area_offsets[Index(Area::kScreen)]);
  EXPECT_EQ(a.main_offset, sample.area_offsets[Index(Area::kMain)]);
  EXPECT_EQ(a.user_offset, sample.area_offsets[Index(Area::kUser)]);
  EXPECT_EQ(std::vector<std::uint8_t>(a.keyboard.begin(), a.keyboard.end()), Slice(sample, Area::kKeyboard));
  EXPECT_EQ(std::vector<std::uint8_t>(a.screen.begin(), a.screen.end()), Slice(sample, Area::kScreen));
  EXPECT_EQ(std::vector<std::uint8_t>(a.main.begin(), a.main.end()), Slice(sample, Area::kMain));
  EXPECT_EQ(std::vector<std::uint8_t>(a.user.begin(), a.user.end()), Slice(sample, Area::kUser));
  EXPECT_EQ(EditorVersionText(), "3.0.010d");
  // The name stays as the caller gave it, although the file on disk is qv.exe.
  EXPECT_EQ(EditorName(), "QV.EXE");
}

TEST_F(EditorExecutableTest, MissingOrReadOnlyExecutableIsFatal) {
  EXPECT_EQ(EndCode([] { OpenEditorExecutable("QV.EXE", "3.0 "); }), 1);
  // The fatal message stands on row 2, where a successful opening leaves the banner.
  EXPECT_EQ(pc::testing::ScreenRow(2), "Executable file QV.EXE not found - No such file or directory - press Enter");

  testing::ResetInstaller();
  Make({});
  // The file can still be opened for reading, which is how OpenFailureReason tells "read-only"
  // from another refusal of access.
  testing::MakeReadOnly("QV.EXE");
  EXPECT_EQ(EndCode([] { OpenEditorExecutable("QV.EXE", "3.0 "); }), 1);
  EXPECT_EQ(pc::testing::ScreenRow(2), "Executable file QV.EXE not found - read-only - press Enter");
}

// Where a marker lies against the reads of the 65519-byte window.
TEST_F(EditorExecutableTest, AreasWhereverTheyLie) {
  struct Case {
    const char* name;
    Area area;
    // Offset of the marker's length byte; its characters begin one byte later. In the first case
    // that is 65510, so 9 of the 26 characters fall in the first read, which ends at 65518, and 17
    // in the second.
    std::size_t marker_at;
  };
  // The cases cover both ways of fetching an area. With the main marker at 65396 the area starts
  // at 65419, leaving 100 of its 431 bytes in the window, so ReadArea seeks and reads it whole
  // from the file. At 1000 the area is copied straight from the window.
  const Case cases[] = {
      {"marker across the first and second read", Area::kKeyboard, 65519 - 10},
      {"marker ending on the first read's last byte", Area::kUser, 65519 - 23},
      {"marker beginning right behind the first read", Area::kScreen, 65519},
      // The second read brings 65519 - 27 bytes behind the kept 27.
      {"marker across the second and third read", Area::kKeyboard, 2 * 65519 - 27 - 12},
      {"area running past the window, not the file", Area::kMain, 65519 - 23 - 100},
      {"area behind the window's start", Area::kMain, 1000},
  };
  for (const Case& c : cases) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    tools::SampleOptions options;
    options.areas[Index(c.area)].marker_offset = c.marker_at;
    const tools::SampleExecutable sample = Make(options);
    OpenEditorExecutable("QV.EXE", "3.0 ");
    std::vector<std::uint8_t> read(tools::AreaSize(c.area));
    // Calls ReadArea directly and not through LocateAreas, so that this marker's search starts at
    // the top of the file. An earlier search would leave the window elsewhere, and the read
    // boundaries would not fall where the case puts them.
    const std::uint32_t offset =
        ReadArea(tools::MarkerText(c.area), read.data(), static_cast<std::uint16_t>(read.size()));
    EXPECT_EQ(offset, sample.area_offsets[Index(c.area)]) << c.name;
    EXPECT_EQ(read, Slice(sample, c.area)) << c.name;
  }
}

TEST_F(EditorExecutableTest, AreaRunningPastTheFileIsFatal) {
  tools::SampleOptions options;
  options.areas[Index(Area::kMain)].marker_offset = 30000;
  // The area starts at 30023, after one length byte and 22 characters, and the file ends at 30453:
  // 430 bytes remain where 431 are asked for.
  options.cut_at = 30000 + 23 + 430;  // one byte short
  Make(options);
  OpenEditorExecutable("QV.EXE", "3.0 ");
  std::vector<std::uint8_t> read(431, 0xEE);
  EXPECT_EQ(EndCode([&] { ReadArea("MAIN INSTALLATION AREA", read.data(), 431); }), 1);
  // No reason stands between the name and "press Enter", since a short read at the end of the file
  // sets no error number.
  EXPECT_EQ(pc::testing::ScreenRow(2), "I/O error reading from QV.EXE - press Enter");
}

TEST_F(EditorExecutableTest, MissingAreaGivesZeroAndLeavesTheDestination) {
  tools::SampleOptions options;
  options.areas[Index(Area::kScreen)].present = false;
  // The marker has 24 characters, so 25 bytes are kept per refill and a refill brings at most
  // 65494 new ones. Three reads reach 196507, so at least a fourth is needed before an empty read
  // ends the scan.
  options.minimum_size = 200000;  // scanned through several reads
  Make(options);
  OpenEditorExecutable("QV.EXE", "3.0 ");
  std::vector<std::uint8_t> read(38, 0xEE);
  EXPECT_EQ(ReadArea("SCREEN INSTALLATION AREA", read.data(), 38), 0u);
  // The filler 0xEE shows that the destination was not touched; zeros could not be told from a
  // buffer that had been cleared.
  EXPECT_EQ(read, std::vector<std::uint8_t>(38, 0xEE));
  LocateAreas();
  EXPECT_EQ(Areas().screen_offset, 0u);
  EXPECT_EQ(Areas().screen, (std::array<std::uint8_t, 38>{}));
  // The failed screen search leaves only the file's tail in the window. Finding the main area
  // afterwards proves that the next search starts again from the beginning.
  EXPECT_NE(Areas().main_offset, 0u);
}

TEST_F(EditorExecutableTest, MarkerFoundTwiceTakesTheOneTheScanMeetsFirst) {
  tools::SampleOptions options;
  options.areas[Index(Area::kUser)].duplicate_offset = 3000;  // before the usual spot
  options.areas[Index(Area::kUser)].duplicate_bytes = std::vector<std::uint8_t>(131, 0x42);
  options.areas[Index(Area::kScreen)].duplicate_offset = 150000;  // far behind it
  options.areas[Index(Area::kScreen)].duplicate_bytes = std::vector<std::uint8_t>(38, 0x43);
  const tools::SampleExecutable sample = Make(options);
  OpenEditorExecutable("QV.EXE", "3.0 ");
  LocateAreas();
  // The length byte at 3000 and the marker's 22 characters come before the area, so it begins at
  // 3023.
  EXPECT_EQ(Areas().user_offset, 3000u + 23);
  EXPECT_EQ(Areas().user[0], 0x42);
  // The copy at 150000 lies beyond the first read, so the scan stops at the earlier marker and
  // never gets that far.
  EXPECT_EQ(Areas().screen_offset, sample.area_offsets[Index(Area::kScreen)]);
}

TEST_F(EditorExecutableTest, ScanWindowIsKeptAndFollowsWrites) {
  const tools::SampleExecutable sample = Make({});
  OpenEditorExecutable("QV.EXE", "3.0 ");
  LocateAreas();
  const std::uint32_t offset = Areas().keyboard_offset;

  // A change behind the installer's back is not seen: the area is found in
  // the window of the last scan, without reading the file again.
  {
    // A separate stream bypasses WriteArea and so leaves the window as it was. The block's end
    // closes the stream, which puts the byte into the file before the next ReadArea.
    std::fstream other("QV.EXE", std::ios::in | std::ios::out | std::ios::binary);
    other.seekp(offset);
    other.put('\x77');
  }
  std::array<std::uint8_t, 2> size{};
  EXPECT_EQ(ReadArea("KEYBOARD INSTALLATION AREA", size.data(), 2), offset);
  EXPECT_EQ(size[0], sample.bytes[offset]);

  // The installer's own write is seen.
  const std::array<std::uint8_t, 3> written = {0x10, 0x02, 0x99};
  // Overwrites the foreign 0x77 at the same offset. WriteArea copies the three bytes into the
  // window as well, and the following ReadArea finds them there.
  EXPECT_TRUE(WriteArea(offset, written.data(), 3));
  std::array<std::uint8_t, 3> again{};
  EXPECT_EQ(ReadArea("KEYBOARD INSTALLATION AREA", again.data(), 3), offset);
  EXPECT_EQ(again, written);
  CloseEditorExecutable();
  const std::vector<std::uint8_t> on_disk = testing::ReadBytes("QV.EXE");
  EXPECT_EQ(std::vector<std::uint8_t>(on_disk.begin() + offset, on_disk.begin() + offset + 3),
            std::vector<std::uint8_t>(written.begin(), written.end()));
  // Writing an area replaces bytes in place; the file must neither grow nor be cut.
  EXPECT_EQ(on_disk.size(), sample.bytes.size());
}

// All four areas of a small executable come from the one read of the first
// scan: what changes in the file afterwards is not seen.
TEST_F(EditorExecutableTest, OneReadServesEveryAreaOfASmallExecutable) {
  const tools::SampleExecutable sample = Make({});
  OpenEditorExecutable("QV.EXE", "3.0 ");
  std::array<std::uint8_t, 2> size{};
  // This search fills the window. It asks for only two bytes, yet the whole first read is kept and
  // serves the LocateAreas below.
  ASSERT_NE(ReadArea("KEYBOARD INSTALLATION AREA", size.data(), 2), 0u);
  {
    std::fstream other("QV.EXE", std::ios::in | std::ios::out | std::ios::binary);
    for (Area area : tools::kAllAreas) {
      other.seekp(static_cast<std::streamoff>(sample.area_offsets[Index(area)]));
      // The whole area is overwritten, not just its first byte, so even a partial read from the
      // file would show up in the comparisons.
      const std::string changed(tools::AreaSize(area), '\x77');
      other.write(changed.data(), static_cast<std::streamsize>(changed.size()));
    }
  }
  LocateAreas();
  const InstallationAreas& a = Areas();
  EXPECT_EQ(std::vector<std::uint8_t>(a.keyboard.begin(), a.keyboard.end()), Slice(sample, Area::kKeyboard));
  EXPECT_EQ(std::vector<std::uint8_t>(a.screen.begin(), a.screen.end()), Slice(sample, Area::kScreen));
  EXPECT_EQ(std::vector<std::uint8_t>(a.main.begin(), a.main.end()), Slice(sample, Area::kMain));
  EXPECT_EQ(std::vector<std::uint8_t>(a.user.begin(), a.user.end()), Slice(sample, Area::kUser));
}

// A scan that refills keeps the marker's length + 1 bytes of the read before:
// after the keyboard is found in the second read, the window begins 27 bytes
// before the end of the first read. Another marker lying wholly inside it is
// served from the window (a change behind the installer's back is not seen);
// one beginning a byte earlier is looked for again from the file's start.
TEST_F(EditorExecutableTest, RefilledWindowKeepsTheMarkerLengthAndOneMore) {
  struct Case {
    const char* name;
    // The window begins at 65519 - 27 = 65492. A length byte at 65491 puts the first character
    // exactly there, while 65490 puts it one byte too early, and the marker no longer matches as a
    // whole.
    std::size_t user_marker_at;  // its length byte; the characters follow
    bool from_window;
  };
  const Case cases[] = {
      {"characters begin at the window's first byte", 65519 - 27 - 1, true},
      {"characters begin a byte before the window", 65519 - 27 - 2, false},
  };
  for (const Case& c : cases) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    tools::SampleOptions options;
    // Beyond the first read but inside the second, so the search refills the window exactly once.
    options.areas[Index(Area::kKeyboard)].marker_offset = 100000;
    options.areas[Index(Area::kUser)].marker_offset = c.user_marker_at;
    const tools::SampleExecutable sample = Make(options);
    OpenEditorExecutable("QV.EXE", "3.0 ");
    std::array<std::uint8_t, 2> size{};
    ASSERT_EQ(ReadArea("KEYBOARD INSTALLATION AREA", size.data(), 2), sample.area_offsets[Index(Area::kKeyboard)]);
    const std::size_t user = sample.area_offsets[Index(Area::kUser)];
    {
      std::fstream other("QV.EXE", std::ios::in | std::ios::out | std::ios::binary);
      other.seekp(static_cast<std::streamoff>(user));
      other.put('\x77');
    }
    std::vector<std::uint8_t> read(131);
    EXPECT_EQ(ReadArea("USER INSTALLATION AREA", read.data(), 131), user) << c.name;
    // Only this byte was changed on disk, so it alone tells the source: the sample's value means
    // the window, 0x77 a new read of the file.
    EXPECT_EQ(read[0], c.from_window ? sample.bytes[user] : 0x77) << c.name;
    EXPECT_EQ(std::vector<std::uint8_t>(read.begin() + 1, read.end()),
              std::vector<std::uint8_t>(sample.bytes.begin() + static_cast<std::ptrdiff_t>(user + 1),
                                        sample.bytes.begin() + static_cast<std::ptrdiff_t>(user + 131)))
        << c.name;
  }
}

TEST_F(EditorExecutableTest, WriteOfNothingSucceeds) {
  Make({});
  OpenEditorExecutable("QV.EXE", "3.0 ");
  // Nothing has been scanned yet, so the window is not valid and UpdateWindow returns before it
  // would copy from the null source. Zero bytes written equals the zero asked for, which counts as
  // success.
  EXPECT_TRUE(WriteArea(100, nullptr, 0));
}

TEST_F(EditorExecutableTest, VersionText) {
  struct Case {
    const char* name;
    std::string version;
    // Without a user area its offset stays 0, and EditorVersionText returns an empty text without
    // looking at the length byte.
    bool user_area;
    std::string expected;
  };
  const Case cases[] = {
      {"required", "3.0.010d", true, "3.0.010d"},
      {"other", "2.10.004", true, "2.10.004"},
      {"short", "3.0", true, "3.0"},
      {"empty", "", true, ""},
      {"no user area", "3.0.010d", false, ""},
  };
  for (const Case& c : cases) {
    testing::ResetInstaller();
    ResetEditorExecutable();
    tools::SampleOptions options;
    options.version = c.version;
    options.areas[Index(Area::kUser)].present = c.user_area;
    Make(options);
    OpenEditorExecutable("QV.EXE", "3.0 ");
    LocateAreas();
    EXPECT_EQ(EditorVersionText(), c.expected) << c.name;
  }
  // A length byte above 8 reads the 8 characters the field holds.
  Areas().user_offset = 12023;
  Areas().user[122] = 200;
  // Fills bytes 123 to 130, the last of the 131-byte area. Taking the length of 200 as it stands
  // would read past the end of the array, so it is capped at 8.
  std::memcpy(Areas().user.data() + 123, "ABCDEFGH", 8);
  EXPECT_EQ(EditorVersionText(), "ABCDEFGH");
}

}  // namespace
}  // namespace installer

namespace installer {
namespace {

// What another run may do to the executable between this run's read and its
// first write.
TEST(ExecutableUnchangedTest, SeesEveryChangeToTheFileOrItsAreas) {
  struct Case {
    const char* name;
    std::function<void(const tools::SampleExecutable&)> change;
    bool unchanged;
  };
  // A byte rewritten in place, the file's time put back as it was.
  const auto poke = [](std::size_t at) {
    // Saved before the change and put back afterwards, so that the stamp's time cannot give the
    // change away and the comparison of the area bytes has to.
    const auto time = std::filesystem::last_write_time("QV.EXE");
    std::fstream f("QV.EXE", std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(static_cast<std::streamoff>(at));
    const char was = static_cast<char>(f.get());
    // The get moved the position on by one, and a file stream also needs a seek between reading
    // and writing.
    f.seekp(static_cast<std::streamoff>(at));
    // Flipping the lowest bit gives a different value whatever the byte was.
    f.put(static_cast<char>(was ^ 1));
    // Closed before the time is restored, because flushing the buffered byte afterwards would set
    // a new modification time.
    f.close();
    std::filesystem::last_write_time("QV.EXE", time);
  };
  const Case cases[] = {
      {"nothing", [](const tools::SampleExecutable&) {}, true},
      {"a byte of the keyboard area", [&](const tools::SampleExecutable& s) { poke(s.area_offsets[Index(Area::kKeyboard)] + 5); }, false},
      {"the last byte of the user area",
       [&](const tools::SampleExecutable& s) { poke(s.area_offsets[Index(Area::kUser)] + tools::AreaSize(Area::kUser) - 1); },
       false},
      // Outside the areas only the time tells, and it was put back.
      {"a byte outside the areas, time kept", [&](const tools::SampleExecutable&) { poke(3); }, true},
      {"a byte appended",
       [](const tools::SampleExecutable&) { std::ofstream("QV.EXE", std::ios::app | std::ios::binary) << 'x'; }, false},
      {"the same bytes under the name in a new file",
       [](const tools::SampleExecutable& s) {
         // Written under another name and then renamed, so that QV.EXE becomes a different file
         // with equal contents. The area bytes still match, which leaves the stamp to notice the
         // exchange.
         testing::WriteBytes("QV.NEW", s.bytes);
         std::filesystem::rename("QV.NEW", "QV.EXE");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ResetInstaller();
    testing::ScratchFolder folder;
    const tools::SampleExecutable sample = tools::BuildSampleExecutable({});
    testing::WriteBytes("QV.EXE", sample.bytes);
    OpenEditorExecutable("QV.EXE", "3.0 ");
    // Records the areas' offsets and bytes for the later comparison; the stamp was already taken
    // when the file was opened. Both must precede the change.
    LocateAreas();
    c.change(sample);
    EXPECT_EQ(ExecutableUnchanged(), c.unchanged);
    // This test has no fixture to clean up after it, so the executable is closed here, before the
    // case's scratch folder is destroyed at the end of the loop body.
    ResetEditorExecutable();
  }
}

}  // namespace
}  // namespace installer
