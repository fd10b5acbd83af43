#include "maintenance/source_check.h"

#include <string>

#include "dictionary/complete_name.h"
#include "dictionary/main_dict_file_check.h"
#include "maintenance/run_state.h"
#include "pc/file_replacement.h"

namespace maintenance {
namespace {

// Where the words of a damaged dictionary may still be found: the backup an
// earlier run kept of it, and what qvdict can take out of the file itself.
std::string WaysOut(const std::string& source) {
  pc::FileReplacement planned;
  std::string text;
  // A backup that cannot be looked up is not named: the way out through
  // qvdict stands either way.
  if (planned.Plan(source, "BAK") == 0) {
    const std::string& backup = planned.BackupName();
    bool there = false, same = true;
    if (!backup.empty() && pc::FileExists(backup, there) == 0 && there && pc::SameFile(backup, source, same) == 0 &&
        !same)
      text = "Its backup is " + dictionary::CompleteName(backup) + "; ";
  }
  return text + "qvdict salvage writes the words it still holds into a new dictionary";
}

}  // namespace

void RefuseDamagedSource(pc::File& source) {
  const std::string& name = Run().source_name;
  const dictionary::MainDictFileCheck check = dictionary::CheckMainDictFile(source);
  if (check.io_code == 0 && check.sound) return;
  // The message stands where the openings' do.
  WriteAt(1, 6, "");
  if (check.io_code != 0) EndWithMessage(IoErrorOnFile(check.io_code, name), true, check.io_code);
  EndWithMessage("Dictionary " + name + " is damaged at offset " + Number(static_cast<long long>(check.damage.offset)) +
                     ": " + check.damage.what + "; nothing has been renamed. " + WaysOut(name),
                 true);
}

}  // namespace maintenance
