/*
 * Runs the whole installer inside the test process and checks the exit code and the settings it
 * leaves behind. Each run first resets the machine with its arguments, enters a scratch folder and
 * writes a sample QV.EXE there if the case wants one. RunCode then turns the end of the program
 * into a plain number, and ResetEditorExecutable clears the editor state before the next run.
 */
#include "installer/installer_run.h"

#include <gtest/gtest.h>

#include "install_base/installer_test_support.h"
#include "pc/console.h"
#include "screen/installer_screen.h"
#include "tools/sample_executable.h"

namespace installer {
namespace {

using testing::ProgramEnded;

int RunCode() {
  try {
    RunInstaller();
  } catch (const ProgramEnded& e) {
    return e.code;
  }
  // No exit code of the installer is -1, so a run that ended without ProgramEnded could not match
  // an expected code.
  return -1;
}

// Every way out puts the system's Ctrl-Break checking back as it was.
TEST(InstallerRunTest, BreakCheckingIsPutBackOnEveryWayOut) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string version;  // empty: no executable at all
    int code;
  };
  // The cases leave at different depths: without QV.EXE the run fails before the version check,
  // 2.10.004 fails that check, NONE.CFG is missing after it, and the extract run gets to the end.
  const Case cases[] = {
      {"extract run", {"/C"}, "3.0.010d", 0},
      {"wrong editor version", {"/C"}, "2.10.004", 20},
      {"not a configuration file", {"/LNONE.CFG"}, "3.0.010d", 21},
      {"fatal error", {"/C"}, "", 1},
  };
  // Both settings are tried because a run that simply left checking on, or off, would pass with
  // one of them.
  for (bool setting : {true, false}) {
    for (const Case& c : cases) {
      testing::ResetInstaller(c.arguments);
      testing::ScratchFolder folder;
      if (!c.version.empty()) {
        tools::SampleOptions options;
        options.version = c.version;
        testing::WriteBytes("QV.EXE", tools::BuildSampleExecutable(options).bytes);
      }
      pc::console::SetBreakChecking(setting);
      EXPECT_EQ(RunCode(), c.code) << c.name;
      EXPECT_EQ(pc::console::BreakChecking(), setting) << c.name;
      ResetEditorExecutable();
    }
  }
}

// The path contains /B, /Q and /G as parts of folder and file names. With /C present the extract
// job is chosen first, so the file need not exist.
TEST(InstallerRunTest, FileNameBehindLSelectsNoScreenSwitch) {
  testing::ResetInstaller({"/C", "/L/home/Bob/Q/G.CFG"});
  testing::ScratchFolder folder;
  testing::WriteBytes("QV.EXE", tools::BuildSampleExecutable().bytes);
  EXPECT_EQ(RunCode(), 0);
  EXPECT_EQ(screen::Colours().heading, screen::kColourValues.heading);  // no /B
  EXPECT_TRUE(pc::console::DirectOutput());                            // no /G, no /Q
  EXPECT_EQ(pc::Arguments().at(2), "/L/home/Bob/Q/G.CFG");             // the arguments as given
  ResetEditorExecutable();

  // The counter-check: given as real switches, /B and /G do take effect, so the first half cannot
  // pass merely because switches are ignored.
  testing::ResetInstaller({"/C", "/B", "/G"});
  testing::ScratchFolder other;
  testing::WriteBytes("QV.EXE", tools::BuildSampleExecutable().bytes);
  EXPECT_EQ(RunCode(), 0);
  EXPECT_EQ(screen::Colours().heading, screen::kMonochromeValues.heading);
  EXPECT_FALSE(pc::console::DirectOutput());
  ResetEditorExecutable();
}

}  // namespace
}  // namespace installer
