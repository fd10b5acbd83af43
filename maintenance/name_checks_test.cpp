/*
 * Tables of names and expected results drive HasExtension and SetExtension, covering both
 * separators, a trailing full stop and the empty name.
 */
#include "maintenance/name_checks.h"

#include <gtest/gtest.h>

namespace maintenance {
namespace {

TEST(NameChecksTest, ExtensionIsAfterTheLastFullStopOfTheLastComponent) {
  struct Case {
    const char* name;
    bool has;
    std::size_t position;
  };
  // A full stop in a folder's name still gives its position, 7 for /X/OLD.LEX/MYDICT, with the
  // flag false: the position alone proves no extension.
  const Case cases[] = {
      {"QV_MAIN.LEX", true, 8},        {"/X/QV_MAIN.LEX", true, 11}, {"MYDICT", false, 0},
      {"/X/OLD.LEX/MYDICT", false, 7}, {"C:\\OLD.LEX\\A", false, 7},  {"A.B.C", true, 4},
      {"NAME.", true, 5},              {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExtensionCheck check = HasExtension(c.name);
    EXPECT_EQ(check.has_extension, c.has);
    EXPECT_EQ(check.position, c.position);
  }
}

TEST(NameChecksTest, SetExtensionReplacesOrAppends) {
  struct Case {
    const char* name;
    const char* ext;
    const char* result;
  };
  // LONGER is cut to four characters, LONG; a bare trailing full stop is reused, not doubled, so
  // MYDICT. becomes MYDICT.BAK.
  const Case cases[] = {
      {"/X/QV_MAIN.LEX", "BAK", "/X/QV_MAIN.BAK"},
      {"/X/QV_MAIN.LEX", "$$$", "/X/QV_MAIN.$$$"},
      {"/X/MYDICT.", "BAK", "/X/MYDICT.BAK"},
      {"/X/OLD.LEX/MYDICT", "BAK", "/X/OLD.LEX/MYDICT.BAK"},
      {"C:\\OLD.LEX\\MYDICT", "BAK", "C:\\OLD.LEX\\MYDICT.BAK"},
      {"A.B.C", "D", "A.B.D"},
      {"NAME", "LONGER", "NAME.LONG"},
      {"", "BAK", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SetExtension(c.name, c.ext), c.result) << c.name;
}

}  // namespace
}  // namespace maintenance
