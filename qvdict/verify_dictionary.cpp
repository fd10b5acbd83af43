// qvdict verify: the whole file checked; a problem is the command's answer
// (exit code 1), a file that cannot be read an error (2).
#include "dictionary/main_dict_decoder.h"
#include "qvdict/run_locks.h"
#include "qvdict/commands.h"
#include "qvdict/tool_io.h"

namespace dictionary_tool {

int VerifyDictionary(const std::string& dict) {
  std::string bytes;
  FailOnError(ReadDictionaryFile(dict, bytes, RunLockNotices()));
  const dictionary::WalkResult r = dictionary::WalkMainDict(bytes);
  if (r.ok) {
    Out(dict + ": ok, " + std::to_string(r.words) + (r.words == 1 ? " word\n" : " words\n"));
  } else if (r.damage.not_a_dictionary) {
    Out(dict + ": not a main dictionary (its header differs at offset " + std::to_string(r.damage.offset) + ")\n");
  } else {
    Out(dict + ": damaged at offset " + std::to_string(r.damage.offset) + ": " + r.damage.what + "\n");
  }
  FinishOutput();
  return r.ok ? 0 : 1;
}

}  // namespace dictionary_tool
