// qvdict salvage over damaged dictionaries: the new one holds every word the
// damaged file still holds whole, the damaged file stays as it was, and the
// report names the bins that could not be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/main_dict_format.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "pc/testing/program_run.h"
#include "pc/testing/same_bytes.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

using pc::testing::RunResult;
using pc::testing::SameBytes;
using pc::testing::ScratchDir;
using qvdict_e2e::Qvdict;
using Words = std::set<std::string>;

// Gives the same n words on every call. The multiplier and the prime modulus make x differ for
// each i below 1000003, and x is written in base 26, lowest digit first: i = 1 gives 7919, digits
// 15, 18, 11, so "psl".
Words MadeWords(int n) {
  Words words;
  for (int i = 1; static_cast<int>(words.size()) < n; ++i) {
    std::string w;
    for (long x = i * 7919L % 1000003; x > 0; x /= 26) w += static_cast<char>('a' + x % 26);
    words.insert(w);
  }
  return words;
}

// Builds a sound dictionary and returns its bytes; the scratch folder is gone on return. The same
// words always give the same bytes, which the SameBytes checks below rely on.
std::string DictionaryOf(const Words& words) {
  // Sorts by bin number, then by coded bytes, so the writer gets each bin's words together and the
  // bins in rising order.
  std::set<std::pair<int, std::string>> entries;
  for (const std::string& w : words) entries.insert({dictionary::WordBin(w), dictionary::EncodeWord(w)});
  ScratchDir dir;
  dictionary::MainDictWriter writer;
  EXPECT_TRUE(writer.Create(dir.PathOf("X.LEX")));
  for (const auto& [bin, coded] : entries) writer.AddWord(bin, coded);
  writer.Finish();
  writer.Close();
  return dir.Read("X.LEX");
}

Words Listed(const ScratchDir& dir, const std::string& dict) {
  const RunResult r = Qvdict(dir, {"list", "--encoding", "cp865", dict});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  Words words;
  std::istringstream in(r.stdout_bytes);
  for (std::string w; std::getline(in, w);) words.insert(w);
  return words;
}

// The file must hold the whole directory, since nothing here checks its length. An entry of 0
// means that the bin has no chain.
std::uint32_t Entry(const std::string& file, int bin) {
  return dictionary::LoadOffset(reinterpret_cast<const std::uint8_t*>(file.data()) + dictionary::kDirectoryOffset +
                                4 * static_cast<std::size_t>(bin));
}

// The words of the chains that end (with their end byte) before `length`.
Words WordsOfChainsBefore(const Words& words, const std::string& file, std::size_t length) {
  // Chains lie one after another in bin order, so a chain ends where that of the next filled bin
  // starts. The file passed in must be the sound one, as the offsets come from its directory.
  std::set<int> whole;
  int before = -1;
  for (int bin = 0; bin < dictionary::kBinCount; ++bin) {
    if (Entry(file, bin) == 0) continue;
    // Equality counts as whole: if the next chain starts at 20000 and the cut is at 20000, the
    // last byte of this chain is at 19999 and is kept.
    if (before >= 0 && Entry(file, bin) <= length) whole.insert(before);
    before = bin;
  }
  // No entry follows the last filled bin, so its chain runs to the end of the file.
  if (before >= 0 && file.size() <= length) whole.insert(before);
  Words out;
  for (const std::string& w : words)
    if (whole.count(dictionary::WordBin(w)) != 0) out.insert(w);
  return out;
}

TEST(QvdictSalvageTest, TheNewDictionaryHoldsEveryWordTheDamagedOneStillHolds) {
  const Words all = MadeWords(3000);
  const std::string sound = DictionaryOf(all);
  // An empty bin has no offset to spoil, so the flip needs the first bin that has a chain.
  int first_bin = 0;
  while (Entry(sound, first_bin) == 0) ++first_bin;
  std::string flipped = sound;
  // Byte 3 is the high byte of the entry, so this one bit moves the offset by 16777216, far beyond
  // the end of the file. The chains themselves stay intact, which is why all words are still
  // expected.
  flipped[dictionary::kDirectoryOffset + 4 * static_cast<std::size_t>(first_bin) + 3] ^= 0x01;
  std::string zebra;  // "zebra" filed in the chain of bin 0, "tea" in its own
  {
    ScratchDir scratch;
    dictionary::MainDictWriter writer;
    EXPECT_TRUE(writer.Create(scratch.PathOf("Z.LEX")));
    // The bin is passed by hand and disagrees with WordBin("zebra"). The salvage has to drop the
    // word and report bin 0, while "tea" survives.
    writer.AddWord(0, dictionary::EncodeWord("zebra"));
    writer.AddWord(dictionary::WordBin("tea"), dictionary::EncodeWord("tea"));
    writer.Finish();
    writer.Close();
    zebra = scratch.Read("Z.LEX");
  }
  struct Case {
    std::string name;
    std::string damaged;
    Words held;           // at least these are kept
    Words original;       // and nothing beyond these
    std::string damage;   // the first line
    std::string unread;   // after "Bins that could not be read"
    // 0 when every bin could be read, even if damage was reported; 1 when some bin could not.
    int exit_code;
  };
  std::vector<Case> cases = {
      {"a flipped directory entry", flipped, all, all,
       "D.LEX: damaged at offset " + std::to_string(64 + 4 * first_bin) + ": the directory's offset " +
           std::to_string(Entry(flipped, first_bin)) + " of bin " + std::to_string(first_bin) +
           " lies beyond the end of the file",
       ": none", 0},
      {"a word under another bin's chain", zebra, {"tea"}, {"tea"},
       "D.LEX: damaged at offset 16452: a word filed under bin 0 that belongs to bin " +
           std::to_string(dictionary::WordBin("zebra")),
       " (1): 0", 1},
      {"0 bytes", "", {}, {}, "D.LEX: 0 bytes, a dictionary without words\n", ": none", 0},
  };
  // A cut may leave the front part of a chain, so the kept words are only bounded: at least those
  // of the whole chains, at most all. Cutting a single byte spoils just the last chain.
  for (const std::size_t length : {std::size_t{20000}, std::size_t{30000}, sound.size() - 1}) {
    cases.push_back({"cut at " + std::to_string(length), sound.substr(0, length), WordsOfChainsBefore(all, sound, length),
                     all, "D.LEX: damaged at offset ", "", 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("D.LEX", c.damaged);
    const RunResult r = Qvdict(dir, {"salvage", "D.LEX", "NEW.LEX"});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_bytes;
    EXPECT_TRUE(SameBytes(dir.Read("D.LEX"), c.damaged));
    // rfind from position 0 matches only at the start, so the damage must be the first thing
    // printed.
    EXPECT_EQ(r.stdout_bytes.rfind(c.damage, 0), 0u) << r.stdout_bytes;
    const Words kept = Listed(dir, "NEW.LEX");
    for (const std::string& w : c.held) EXPECT_EQ(kept.count(w), 1u) << w;
    for (const std::string& w : kept) EXPECT_EQ(c.original.count(w), 1u) << w;
    EXPECT_NE(r.stdout_bytes.find("Dictionary " + dir.path() + "/NEW.LEX created\nDictionary " + dir.path() +
                                  "/NEW.LEX written with " + std::to_string(kept.size()) +
                                  (kept.size() == 1 ? " word" : " words") + " kept from D.LEX\n"),
              std::string::npos)
        << r.stdout_bytes;
    EXPECT_NE(r.stdout_bytes.find("Bins that could not be read" + c.unread), std::string::npos) << r.stdout_bytes;
    EXPECT_EQ(Qvdict(dir, {"verify", "NEW.LEX"}).exit_code, 0);
    // Neither a temporary nor a backup may be left behind, as there was no earlier NEW.LEX to
    // keep.
    EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"D.LEX", "NEW.LEX"}));
  }
}

TEST(QvdictSalvageTest, TheDamagedFileIsNeverReplacedOrRemoved) {
  // Cut short, so that the source is a damaged dictionary and each refusal comes from the names
  // given, except for words.txt.
  const std::string damaged = DictionaryOf(MadeWords(50)).substr(0, 16600);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
  };
  // Writing new.lex uses new.bak for the backup and new.$$$ for a temporary, so a source under
  // either name would be overwritten by the run that reads it. The link and the other spelling
  // both lead to d.lex.
  const Case cases[] = {
      {"the same name", {"salvage", "d.lex", "d.lex"}, "the damaged dictionary itself"},
      {"another spelling", {"salvage", "d.lex", "D.LEX"}, "the damaged dictionary itself"},
      {"a link to it", {"salvage", "d.lex", "LINK.LEX"}, "the damaged dictionary itself"},
      {"the backup of the new one", {"salvage", "new.bak", "new.lex"}, "new.bak: the name of the backup of"},
      {"a temporary of the new one", {"salvage", "new.$$$", "new.lex"}, "new.$$$: the name of a temporary file of"},
      {"not a dictionary", {"salvage", "words.txt", "new.lex"}, "words.txt: not a main dictionary (its header differs at offset 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("d.lex", damaged);
    dir.Write("new.bak", damaged);
    dir.Write("new.$$$", damaged);
    dir.Write("new.lex", DictionaryOf({"apple"}));
    dir.Write("words.txt", "apple\nbanana\n");
    std::filesystem::create_symlink("d.lex", dir.PathOf("LINK.LEX"));
    // Taken before the run, so that a file added or removed by a refused run shows up in the
    // comparison.
    const std::vector<std::string> before = dir.ListFiles();
    const RunResult r = Qvdict(dir, c.arguments);
    // 2 means refused before any change, unlike the 1 of a salvage that finished with unread bins.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_bytes.find(c.error), std::string::npos) << r.stderr_bytes;
    EXPECT_EQ(dir.ListFiles(), before);
    for (const char* name : {"d.lex", "new.bak", "new.$$$"}) EXPECT_TRUE(SameBytes(dir.Read(name), damaged)) << name;
    EXPECT_TRUE(SameBytes(dir.Read("new.lex"), DictionaryOf({"apple"})));
  }
}

// A new dictionary that is there is replaced as convert replaces one: kept
// as its backup (a damaged one is refused, as convert refuses it).
TEST(QvdictSalvageTest, ADictionaryUnderTheNewNameIsKeptAsItsBackup) {
  const Words words = MadeWords(50);
  const std::string sound = DictionaryOf(words);
  std::string damaged = sound;
  // Spoils only the directory entry of bin 0 and leaves all chains intact, so no word is lost and
  // the exit code is 0.
  damaged[dictionary::kDirectoryOffset + 2] ^= 0x10;
  ScratchDir dir;
  dir.Write("d.lex", damaged);
  dir.Write("new.lex", DictionaryOf({"apple", "pear"}));
  RunResult r = Qvdict(dir, {"salvage", "d.lex", "new.lex"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_NE(r.stdout_bytes.find("Replaced dictionary kept as " + dir.path() + "/new.bak contains 2 words\n"),
            std::string::npos)
      << r.stdout_bytes;
  // Stronger than comparing word lists: the salvaged file must match, byte for byte, the one first
  // built from these words.
  EXPECT_TRUE(SameBytes(dir.Read("new.lex"), sound));
  EXPECT_TRUE(SameBytes(dir.Read("new.bak"), DictionaryOf({"apple", "pear"})));
  // The source d.lex is still there from the first run; now the file under the new name is damaged
  // as well, and must be neither replaced nor moved to a backup.
  dir.Write("other.lex", damaged);
  r = Qvdict(dir, {"salvage", "d.lex", "other.lex"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("other.lex: damaged at offset"), std::string::npos) << r.stderr_bytes;
  EXPECT_TRUE(SameBytes(dir.Read("other.lex"), damaged));
}

}  // namespace
