// qvdict as a user meets it: the real program in scratch folders, its
// dictionaries compared byte for byte with what qvlex writes for the same
// words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/word_coding.h"
#include "dictionary_change/text_encoding.h"
#include "pc/testing/program_run.h"
#include "pc/testing/read_faults.h"
#include "pc/testing/same_bytes.h"
#include "pc/testing/scratch_dir.h"
#include "spelling/worker_threads.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;

using qvdict_e2e::Qvdict;

// A headless qvlex run on the form's defaults: QV_MAIN.LEX into itself, the
// change file QV_AUX.DIC.
const std::string kEnter = "\r";
void Qvlex(const ScratchDir& dir, const std::string& keys) {
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("qvlex");
  run.working_directory = dir.path();
  run.stdin_bytes = keys;
  run.timeout_seconds = 120;
  const RunResult r = pc::testing::RunProgram(run);
  ASSERT_EQ(r.exit_code, 0);
}
const std::string kQvlexAddToNew = kEnter + kEnter + kEnter + kEnter + "Y" + kEnter;
const std::string kQvlexAdd = kEnter + kEnter + kEnter + kEnter;
const std::string kQvlexDelete = kEnter + kEnter + "D" + kEnter;
// Source QV_AUX.DIC (eleven Del keys clear the default), mode C, Enter on the change file.
std::string QvlexConvertKeys() {
  std::string keys;
  for (int i = 0; i < 11; ++i) keys += "\x1b[3~";
  return keys + "qv_aux.dic" + kEnter + kEnter + "c" + kEnter;
}
const std::string kQvlexConvert = QvlexConvertKeys();

using pc::testing::SameBytes;

std::string Lines(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += w + "\n";
  return text;
}

// Distinct words made of letters, digits and the accented letters of code
// page 865, many to a bin.
std::vector<std::string> ManyWords(std::size_t n, std::size_t seed) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz\x86\x91\x9B\x84\x94\x81-'0";
  std::vector<std::string> words;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t v = i * 7919 + seed;
    std::string w(1, alphabet[v % 26]);
    for (v /= 26; v > 0 || w.size() < 3; v /= alphabet.size()) w += alphabet[v % alphabet.size()];
    words.push_back(i % 3 == 0 ? std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])))) + w.substr(1) : w);
  }
  return words;
}

// Every byte value inside a word and alone on a line but NUL (no text holds
// one); byte 26 last, since it ends a text file for qvlex (qvdict reads on
// past it, where only a line end follows).
std::string EveryByteList() {
  std::string text;
  for (int b = 1; b < 256; ++b) {
    if (b == 26) continue;
    text += "w" + std::string(1, static_cast<char>(b)) + "x\n";
    text += std::string(1, static_cast<char>(b)) + "\n";
  }
  return text + "end\x1a\r\n";
}

// The same change made by qvlex in one folder and by qvdict in another, from
// the same old dictionary; both dictionaries and both backups compared.
struct Twins {
  ScratchDir by_qvlex, by_qvdict;
  void Start(const std::string& old_dictionary) {
    if (old_dictionary.empty()) return;
    by_qvlex.Write("QV_MAIN.LEX", old_dictionary);
    by_qvdict.Write("QV_MAIN.LEX", old_dictionary);
  }
  RunResult Change(const std::string& command, const std::string& list, const std::string& keys) {
    by_qvlex.Write("QV_AUX.DIC", list);
    by_qvdict.Write("QV_AUX.DIC", list);
    Qvlex(by_qvlex, keys);
    return Qvdict(by_qvdict, {command, "QV_MAIN.LEX", "QV_AUX.DIC"});
  }
  void ExpectSame() const {
    EXPECT_TRUE(SameBytes(by_qvdict.Read("QV_MAIN.LEX"), by_qvlex.Read("QV_MAIN.LEX")));
    EXPECT_TRUE(SameBytes(by_qvdict.Read("QV_MAIN.BAK"), by_qvlex.Read("QV_MAIN.BAK")));
    EXPECT_EQ(by_qvdict.ListFiles(), by_qvlex.ListFiles());
  }
};

TEST(QvdictRunTest, AddAndDeleteWriteWhatQvlexWritesByteForByte) {
  const std::vector<std::string> medium = ManyWords(6000, 1);  // above 40000 bytes: qvlex's ten work files
  const std::vector<std::string> deleted(medium.begin(), medium.begin() + 2500);
  struct Case {
    const char* name;
    std::string first, second, third;
  };
  const Case cases[] = {
      {"small", Lines({"apple", "banana", "cherry", "damson", "elder"}), Lines({"Cherry", "fig", "banana", "grape", "APPLE"}),
       Lines({"banana", "quince", "ELDER"})},
      {"medium", Lines(medium), Lines(ManyWords(3000, 2)), Lines(deleted)},
      {"every byte", Lines({"apple"}), EveryByteList(), EveryByteList()},
      {"utf-8", Lines({"apple"}), "\xEF\xBB\xBF" "Bl\xC3\xA5" "b\xC3\xA6r\n\xC3\x98l\n\xE2\x82\xAC" "uro\n",
       "bl\xC3\xA5" "b\xC3\xA6r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Twins t;
    // Into a dictionary that is not there yet, then an add and a delete.
    RunResult r = t.Change("add", c.first, kQvlexAddToNew);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    EXPECT_NE(r.stdout_bytes.find(" created\n"), std::string::npos);
    t.ExpectSame();
    r = t.Change("add", c.second, kQvlexAdd);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    t.ExpectSame();
    r = t.Change("delete", c.third, kQvlexDelete);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    t.ExpectSame();
  }
}

// An auxiliary dictionary of these words, each chain one bin's words in
// plain letters (the shared-prefix counts 0).
std::string AuxDictionary(const std::vector<std::string>& words) {
  std::string file(3976, '\0');
  const std::size_t per_chain = 700;
  for (std::size_t first = 0, bin = 0; first < words.size(); first += per_chain, bin += 3) {
    const auto offset = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) file[128 + 4 * bin + static_cast<std::size_t>(i)] = static_cast<char>(offset >> (8 * i));
    for (std::size_t i = first; i < std::min(words.size(), first + per_chain); ++i) file += words[i] + '\0';
    file += '\0';
  }
  return file;
}

TEST(QvdictRunTest, ConvertWritesWhatQvlexsConvertRunWrites) {
  std::vector<std::string> ascii;
  for (const std::string& w : ManyWords(4000, 3))
    if (std::all_of(w.begin(), w.end(), [](char c) { return static_cast<unsigned char>(c) >= 16 && static_cast<unsigned char>(c) < 128; }))
      ascii.push_back(w);
  ascii.push_back(ascii[5]);  // a repeat
  // Every byte an auxiliary dictionary can hold in a word: 16 to 127 stand
  // for themselves, 128 and above for a doubled letter.
  std::vector<std::string> every_byte;
  for (int b = 16; b < 256; ++b) every_byte.push_back("a" + std::string(1, static_cast<char>(b)) + "z");
  for (const auto& words : {ascii, every_byte}) {
    Twins t;
    t.by_qvlex.Write("QV_AUX.DIC", AuxDictionary(words));
    t.by_qvdict.Write("QV_AUX.DIC", AuxDictionary(words));
    Qvlex(t.by_qvlex, kQvlexConvert);
    const RunResult r = Qvdict(t.by_qvdict, {"convert", "QV_AUX.DIC", "QV_MAIN.LEX"});
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    ASSERT_GT(t.by_qvlex.Read("QV_MAIN.LEX").size(), 16453u);
    t.ExpectSame();
  }
}

// A conversion over a dictionary that is there tells how many words the
// one it replaced held, and keeps it whole as the backup.
TEST(QvdictRunTest, ConvertOverADictionaryCountsTheOneItReplaced) {
  ScratchDir dir;
  dir.Write("OLD.TXT", Lines({"apple", "banana", "cherry"}));
  RunResult r = Qvdict(dir, {"add", "QV_MAIN.LEX", "OLD.TXT"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
  const std::string old_dictionary = dir.Read("QV_MAIN.LEX");
  dir.Write("QV_AUX.DIC", AuxDictionary({"fig", "grape"}));
  r = Qvdict(dir, {"convert", "QV_AUX.DIC", "QV_MAIN.LEX"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_NE(r.stdout_bytes.find("Dictionary " + dir.path() + "/QV_MAIN.LEX written with 2 words\n"), std::string::npos) << r.stdout_bytes;
  EXPECT_NE(r.stdout_bytes.find("Replaced dictionary kept as " + dir.path() + "/QV_MAIN.BAK contains 3 words\n"), std::string::npos)
      << r.stdout_bytes;
  EXPECT_TRUE(SameBytes(dir.Read("QV_MAIN.BAK"), old_dictionary));
}

TEST(QvdictRunTest, AListBeyondQvlexsLimitGoesInInOneRun) {
  ScratchDir dir;
  const std::vector<std::string> words = ManyWords(300000, 4);
  std::string text = Lines(words) + Lines(std::vector<std::string>(words.begin(), words.begin() + 1000));
  dir.Write("big.txt", text);
  const RunResult r = Qvdict(dir, {"add", "big.lex", "big.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
  // No progress line where standard error is no terminal; the note on the
  // encoding taken.
  EXPECT_EQ(r.stderr_bytes, "qvdict: big.txt: read as code page 865 (--from utf8, cp865, latin1 or cp1252 reads it otherwise)\n");
  EXPECT_NE(r.stdout_bytes.find("Input file big.txt contained 301000 words\n"), std::string::npos) << r.stdout_bytes;
  // Read back in the dictionary's order: by bin, then by coded form, each once.
  std::set<std::pair<int, std::string>> sorted;
  for (std::string w : words) {
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    sorted.insert({dictionary::WordBin(w), dictionary::EncodeWord(w)});
  }
  std::string expected;
  for (const auto& [bin, coded] : sorted) expected += dictionary::DecodeWord(coded) + "\n";
  const RunResult list = Qvdict(dir, {"list", "--encoding", "cp865", "big.lex"});
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_TRUE(SameBytes(list.stdout_bytes, expected));
  const RunResult verify = Qvdict(dir, {"verify", "big.lex"});
  EXPECT_EQ(verify.stdout_bytes, "big.lex: ok, " + std::to_string(sorted.size()) + " words\n");
}

// A dictionary large enough to be listed by several threads, damaged near
// its start, in its middle and in its last chain: the list gives every word
// before the damage, as one thread gives them, then the error with the
// offset verify finds, and nothing of the chains after it.
TEST(QvdictRunTest, AListOfADamagedLargeDictionaryStopsWhereTheDamageIs) {
  ScratchDir dir;
  dir.Write("big.txt", Lines(ManyWords(300000, 4)));
  ASSERT_EQ(Qvdict(dir, {"add", "big.lex", "big.txt"}).exit_code, 0);
  const std::string good = dir.Read("big.lex");
  ASSERT_GT(good.size(), std::size_t{1} << 20);
  const std::string all = Qvdict(dir, {"list", "big.lex"}).stdout_bytes;
  const std::vector<std::pair<std::string, std::string>> plain = {{"QVDICT_PLAIN_PATHS", "1"}};
  for (const double where : {0.02, 0.5, 0.9999}) {
    // The first byte from there on whose change verify calls damage.
    std::string bad;
    std::string says;
    for (auto at = static_cast<std::size_t>(static_cast<double>(good.size()) * where); says.empty(); ++at) {
      ASSERT_LT(at, good.size());
      bad = good;
      bad[at] = '\xFF';
      dir.Write("bad.lex", bad);
      const RunResult verify = Qvdict(dir, {"verify", "bad.lex"});
      if (verify.exit_code != 0) says = verify.stdout_bytes.substr(std::string("bad.lex: ").size());
    }
    SCOPED_TRACE(says);
    ASSERT_EQ(says.rfind("damaged at offset ", 0), 0u);
    const RunResult threads = Qvdict(dir, {"list", "bad.lex"});
    const RunResult one = Qvdict(dir, {"list", "bad.lex"}, "", plain);
    EXPECT_EQ(threads.exit_code, 2);
    EXPECT_EQ(threads.stderr_bytes, "qvdict: bad.lex: " + says);
    EXPECT_EQ(one.exit_code, 2);
    EXPECT_EQ(one.stderr_bytes, threads.stderr_bytes);
    EXPECT_TRUE(SameBytes(threads.stdout_bytes, one.stdout_bytes));
    // The words before the damage, whole lines of the sound list.
    EXPECT_EQ(all.compare(0, threads.stdout_bytes.size(), threads.stdout_bytes), 0);
    EXPECT_TRUE(threads.stdout_bytes.empty() || threads.stdout_bytes.back() == '\n');
    EXPECT_LT(threads.stdout_bytes.size(), all.size());
    if (where == 0.5) {
      EXPECT_GT(threads.stdout_bytes.size(), all.size() / 3);
    }
  }
}

// A large dictionary listed to a full disk or into a pipe whose reader has
// gone, by several threads and by one: the failed write's own reason, after
// no more than the words that could go.
TEST(QvdictRunTest, AListOfALargeDictionaryThatCannotBeWrittenSaysWhy) {
  ScratchDir dir;
  dir.Write("big.txt", Lines(ManyWords(300000, 4)));
  ASSERT_EQ(Qvdict(dir, {"add", "big.lex", "big.txt"}).exit_code, 0);
  struct Case {
    const char* command;
    const char* says;
  } const cases[] = {
      {"\"$0\" list big.lex > /dev/full; echo \"exit $?\" >&2", "qvdict: standard output: No space left on device\nexit 2\n"},
      {"trap '' PIPE; { \"$0\" list big.lex; echo \"exit $?\" >&2; } | head -c 1 > /dev/null",
       "qvdict: standard output: Broken pipe\nexit 2\n"},
  };
  for (const bool plain : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(plain ? "one thread: " : "threads: ") + c.command);
      pc::testing::RunSpec run;
      run.program = "/bin/sh";
      run.arguments = {"-c", c.command, pc::testing::ProgramPath("qvdict")};
      run.working_directory = dir.path();
      if (plain) run.environment = {{"QVDICT_PLAIN_PATHS", "1"}};
      const RunResult r = pc::testing::RunProgram(run);
      EXPECT_EQ(r.stderr_bytes, c.says);
    }
  }
}

// The list of a large dictionary with each of its reads failing in turn
// (those from where the file stands and those from an offset of their own;
// with several threads, the nth of each thread at once, for every n that
// some thread reaches however the runs fall to them), as several threads
// list it and as one does: an error that names the file, and no word but
// those before the part that could not be read.
TEST(QvdictRunTest, AListWhoseReadFailsSaysSoAfterOnlyTheWordsBefore) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  ScratchDir dir;
  dir.Write("big.txt", Lines(ManyWords(300000, 4)));
  ASSERT_EQ(Qvdict(dir, {"add", "big.lex", "big.txt"}).exit_code, 0);
  const std::string all = Qvdict(dir, {"list", "big.lex"}).stdout_bytes;
  for (const bool plain : {false, true}) {
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvdict");
    run.arguments = {"list", "big.lex"};
    run.working_directory = dir.path();
    if (plain) run.environment = {{"QVDICT_PLAIN_PATHS", "1"}};
    run.timeout_seconds = 120;
    int reads = 0;
    for (const std::string call : {"read", "pread64"}) {
      const int all_calls = pc::testing::CallsOf(run, dir.PathOf("big.lex"), call);
      reads += all_calls;
      const int threads = plain ? 1 : static_cast<int>(dictionary_tool::kMostWorkerThreads);
      const int calls = (all_calls + threads - 1) / threads;
      for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE((plain ? "one thread, " : "threads, ") + call + " " + std::to_string(n));
        const RunResult r = pc::testing::RunWithCallFailing(run, dir.PathOf("big.lex"), call, n);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.stderr_bytes, "qvdict: big.lex: Input/output error\n");
        EXPECT_EQ(all.compare(0, r.stdout_bytes.size(), r.stdout_bytes), 0);
        EXPECT_TRUE(r.stdout_bytes.empty() || r.stdout_bytes.back() == '\n');
        if (n == 1) {
          EXPECT_EQ(r.stdout_bytes, "");
        }
      }
    }
    EXPECT_GT(reads, 2);
  }
}

// A small dictionary with the letters of code page 865: blåbær, Øl, straße.
struct Nordic {
  ScratchDir dir;
  Nordic() {
    dir.Write("words.txt", "bl\x86" "b\x91r\n\x9Dl\nstra\xE1" "e\ndon't\nx1\n");
    const RunResult r = Qvdict(dir, {"add", "no.lex", "words.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  }
};

TEST(QvdictRunTest, ListLookupAndCheckInBothEncodings) {
  Nordic n;
  const RunResult utf8 = Qvdict(n.dir, {"list", "no.lex"});
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = utf8.stdout_bytes.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(utf8.stdout_bytes.substr(at, end - at));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"bl\303\245b\303\246r", "don't", "stra\303\237e", "x1", "\xC3\xB8l"}));
  const RunResult stored = Qvdict(n.dir, {"list", "--encoding", "cp865", "no.lex"});
  EXPECT_NE(stored.stdout_bytes.find("bl\x86" "b\x91r\n"), std::string::npos);

  struct Lookup {
    std::vector<std::string> arguments;
    std::string out;
    int exit_code;
  };
  const Lookup lookups[] = {
      {{"lookup", "no.lex", "BL\xC3\x85" "B\xC3\x86R", "\xC3\x98l"}, "BL\xC3\x85" "B\xC3\x86R: found\n\xC3\x98l: found\n", 0},
      {{"lookup", "no.lex", "bl\x86" "b\x91r"}, "bl\x86" "b\x91r: found\n", 0},  // code page 865 bytes
      {{"lookup", "--from", "latin1", "no.lex", "bl\345b\346r"}, "bl\345b\346r: found\n", 0},
      {{"lookup", "no.lex", "apple", "don't"}, "apple: not found\ndon't: found\n", 1},
      {{"lookup", "no.lex", "\xE2\x82\xAC"}, "\xE2\x82\xAC: not found\n", 1},
  };
  for (const Lookup& l : lookups) {
    const RunResult r = Qvdict(n.dir, l.arguments);
    EXPECT_EQ(r.stdout_bytes, l.out);
    EXPECT_EQ(r.exit_code, l.exit_code);
  }

  // A text: words as they stand, the typographic apostrophe looked up as '.
  const std::string text = "Bl\xC3\xA5" "b\xC3\xA6r and \xC3\x98L, don\xE2\x80\x99t x1 42 stra\xC3\x9F" "e-Kuchen and 'x1'\n";
  n.dir.Write("text.txt", text);
  RunResult r = Qvdict(n.dir, {"check", "no.lex", "text.txt"});
  EXPECT_EQ(r.stdout_bytes, "and\nKuchen\nand\n");
  EXPECT_EQ(r.exit_code, 1);
  r = Qvdict(n.dir, {"check", "--count", "no.lex"}, text + "Kuchen\nKuchen\n");
  EXPECT_EQ(r.stdout_bytes, "3 Kuchen\n2 and\n");
  r = Qvdict(n.dir, {"check", "no.lex", "-"}, "bl\x86" "b\x91r x1\n");
  EXPECT_EQ(r.stdout_bytes, "");
  EXPECT_EQ(r.exit_code, 0);
  // A word list on standard input.
  r = Qvdict(n.dir, {"add", "no.lex", "-"}, "Kuchen\n");
  EXPECT_NE(r.stdout_bytes.find("Input file standard input contained 1 word\n1 word added\n"), std::string::npos)
      << r.stdout_bytes;
  EXPECT_EQ(Qvdict(n.dir, {"lookup", "no.lex", "kuchen"}).exit_code, 0);
  r = Qvdict(n.dir, {"check", "no.lex", "missing.txt"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.stderr_bytes, "qvdict: missing.txt: No such file or directory\n");
}

// The word lists of the machine, each as it is, in code page 865, shuffled,
// and sorted with repeats (each line again in capitals and again as it is,
// CR LF), added into a new dictionary on the usual paths (ASCII as it
// stands, a large list read and sorted by several threads) and on the plain
// one: the same dictionary and the same report. A text made of each list is
// checked from a file and from a pipe, in blocks, against the whole text at
// once; the dictionary is listed by several threads and by one.
TEST(QvdictRunTest, EveryWordListOfTheMachineGivesTheSameOnEveryPath) {
  std::vector<std::string> lists;
  std::set<std::string> seen;
  if (std::filesystem::is_directory("/usr/share/dict"))
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/dict")) {
      std::error_code error;
      const std::filesystem::path real = std::filesystem::canonical(entry.path(), error);
      if (error || !std::filesystem::is_regular_file(real) || entry.path().filename().string().rfind("README", 0) == 0)
        continue;
      if (std::filesystem::file_size(real) > (std::uintmax_t{64} << 20)) continue;
      if (seen.insert(real.string()).second) lists.push_back(real.string());
    }
  std::sort(lists.begin(), lists.end());
  if (lists.empty()) GTEST_SKIP() << "no word lists in /usr/share/dict";
  const std::vector<std::pair<std::string, std::string>> plain = {{"QVDICT_PLAIN_PATHS", "1"}};
  const auto same_both_ways = [&](const std::string& label, const std::string& list) {
    ScratchDir usual, general;
    usual.Write("list.txt", list);
    general.Write("list.txt", list);
    const RunResult a = Qvdict(usual, {"add", "d.lex", "list.txt"});
    const RunResult b = Qvdict(general, {"add", "d.lex", "list.txt"}, "", plain);
    EXPECT_EQ(a.exit_code, 0) << label << a.stderr_bytes;
    EXPECT_EQ(b.exit_code, 0) << label << b.stderr_bytes;
    EXPECT_TRUE(SameBytes(usual.Read("d.lex"), general.Read("d.lex"))) << label;
    std::string report = a.stdout_bytes;
    for (std::size_t at; (at = report.find(usual.path())) != std::string::npos;)
      report.replace(at, usual.path().size(), general.path());
    EXPECT_EQ(report, b.stdout_bytes) << label;
    return usual.Read("d.lex");
  };
  for (const std::string& name : lists) {
    ScratchDir source;
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < bytes.size(); at = end + 1) {
      end = bytes.find('\n', at);
      if (end == std::string::npos) end = bytes.size();
      lines.push_back(bytes.substr(at, end - at));
    }
    std::string cp865;
    if (dictionary_change::DetectEncoding(bytes) == dictionary_change::Encoding::kUtf8)
      for (const std::string& line : lines) {
        std::string converted;
        if (dictionary_change::AppendCodePage865(line, dictionary_change::Encoding::kUtf8, line.size(), converted))
          cp865 += converted + "\n";
      }
    std::vector<std::string> shuffled = lines;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<std::string> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    std::string repeats;
    for (const std::string& line : sorted) {
      std::string capitals = line;
      for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      repeats += line + "\r\n" + capitals + "\r\n" + line + "\r\n";
    }
    const std::string dictionary = same_both_ways(name, bytes);
    if (!cp865.empty()) same_both_ways(name + " in code page 865", cp865);
    same_both_ways(name + " shuffled", Lines(shuffled));
    same_both_ways(name + " sorted, with repeats", repeats);

    // A text of two megabytes of the list's words, a dozen to a line, with
    // a few words the dictionary lacks; the dictionary is the one just made.
    ScratchDir check;
    check.Write("d.lex", dictionary);
    std::string text;
    for (std::size_t i = 0; text.size() < (std::size_t{2} << 20); ++i)
      text += shuffled[i * 7919 % std::min<std::size_t>(shuffled.size(), 20000)] +
              (i % 12 == 11 ? "\n" : i % 97 == 0 ? " qqzx, " : " ");
    check.Write("text.txt", text);
    const RunResult whole = Qvdict(check, {"check", "d.lex", "text.txt"}, "", plain);
    EXPECT_EQ(Qvdict(check, {"check", "d.lex", "text.txt"}).stdout_bytes, whole.stdout_bytes) << name;
    EXPECT_EQ(Qvdict(check, {"check", "d.lex"}, text).stdout_bytes, whole.stdout_bytes) << name << " from a pipe";
    EXPECT_NE(whole.stdout_bytes.find("qqzx\n"), std::string::npos) << name;
    // The list of it, its chains decoded side by side, in the file's order.
    EXPECT_EQ(Qvdict(check, {"list", "d.lex"}).stdout_bytes, Qvdict(check, {"list", "d.lex"}, "", plain).stdout_bytes)
        << name;
  }
}

// Adding to and deleting from a dictionary in one pass, the chains the list
// does not touch copied whole, writes what the merge word by word writes:
// the same dictionary, backup and report. A chain that does not stand as
// the writer writes it (a record taking over fewer bytes than it could) is
// written anew, not copied.
TEST(QvdictRunTest, ChainsCopiedWholeGiveWhatAFullRewriteGives) {
  ScratchDir seed;
  seed.Write("many.txt", Lines(ManyWords(30000, 3)));
  ASSERT_EQ(Qvdict(seed, {"add", "many.lex", "many.txt"}).exit_code, 0);
  seed.Write("pair.txt", "tee\ntea\n");
  ASSERT_EQ(Qvdict(seed, {"add", "pair.lex", "pair.txt"}).exit_code, 0);
  std::string loose = seed.Read("pair.lex");
  // tee, then tea taking over no byte of it: 02 04 F0, 02 04 F3 for 02 04 F0, 21 F3.
  ASSERT_EQ(loose.substr(16452), std::string("\x00\x02\x04\xF0\x21\xF3\x00", 7));
  loose.replace(16452, 7, std::string("\x00\x02\x04\xF0\x02\x04\xF3\x00", 8));
  struct Case {
    const char* label;
    std::string old_dictionary;
    const char* command;
    std::string list;
  };
  const std::vector<std::string> many = ManyWords(30000, 3);
  std::string some_old, some_new;
  for (std::size_t i = 0; i < many.size(); i += 97) some_old += many[i] + "\n";
  some_new = Lines(ManyWords(300, 11));
  const Case cases[] = {
      {"add a few", seed.Read("many.lex"), "add", some_new},
      {"add words it holds", seed.Read("many.lex"), "add", some_old},
      {"delete a few", seed.Read("many.lex"), "delete", some_old},
      {"delete words it lacks", seed.Read("many.lex"), "delete", some_new},
      {"add beside a loose chain", loose, "add", "a\nstrawberry\n"},
      {"add into a loose chain", loose, "add", "the\n"},
      {"delete beside a loose chain", loose, "delete", "a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir usual, general;
    for (ScratchDir* d : {&usual, &general}) {
      d->Write("d.lex", c.old_dictionary);
      d->Write("list.txt", c.list);
    }
    const RunResult a = Qvdict(usual, {c.command, "d.lex", "list.txt"});
    const RunResult b = Qvdict(general, {c.command, "d.lex", "list.txt"}, "", {{"QVDICT_PLAIN_PATHS", "1"}});
    EXPECT_EQ(a.exit_code, 0) << a.stderr_bytes;
    EXPECT_TRUE(SameBytes(usual.Read("d.lex"), general.Read("d.lex")));
    // A change of no word writes nothing and makes no backup.
    if (a.stdout_bytes.find(" unchanged: ") != std::string::npos) {
      EXPECT_EQ(usual.Read("d.lex"), c.old_dictionary);
      EXPECT_FALSE(usual.Exists("d.bak"));
    } else {
      EXPECT_EQ(usual.Read("d.bak"), c.old_dictionary);
    }
    EXPECT_EQ(usual.ListFiles(), general.ListFiles());
    std::string report = a.stdout_bytes;
    for (std::size_t at; (at = report.find(usual.path())) != std::string::npos;)
      report.replace(at, usual.path().size(), general.path());
    EXPECT_EQ(report, b.stdout_bytes);
  }
  // The loose chain, untouched by the list, is written as the writer writes it.
  ScratchDir dir;
  dir.Write("d.lex", loose);
  dir.Write("a.txt", "a\n");
  ASSERT_EQ(Qvdict(dir, {"add", "d.lex", "a.txt"}).exit_code, 0);
  EXPECT_EQ(dir.Read("d.lex").substr(16452), std::string("\x01\xF3\x00\x02\x04\xF0\x21\xF3\x00", 9));
}

TEST(QvdictRunTest, StatsReportsAsQvlexDoes) {
  Nordic n;
  const RunResult r = Qvdict(n.dir, {"stats", "no.lex"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.stdout_bytes.substr(0, r.stdout_bytes.find("File size")),
            "Words: 5\nBins used = 5, Longest = #292 with 1 entries, Average = 1\n");
  EXPECT_NE(r.stdout_bytes.find("File size: " + std::to_string(n.dir.Read("no.lex").size()) + " bytes\n"),
            std::string::npos);
  EXPECT_NE(r.stdout_bytes.find("  1                5 #"), std::string::npos) << r.stdout_bytes;
}

// The dictionary of "the", "tee", "tea" (bin 512) and "a" (bin 0), damaged.
TEST(QvdictRunTest, VerifyFindsEachKindOfDamageAtItsOffset) {
  ScratchDir dir;
  dir.Write("w.txt", "the\ntee\ntea\na\n");
  ASSERT_EQ(Qvdict(dir, {"add", "good.lex", "w.txt"}).exit_code, 0);
  const std::string good = dir.Read("good.lex");
  const std::size_t bin512 = 64 + 4 * 512;
  auto with = [&](std::size_t at, std::string bytes) {
    std::string d = good;
    d.replace(at, bytes.size(), bytes);
    return d;
  };
  struct Case {
    std::string bytes;
    int exit_code;
    std::string says;
  };
  const Case cases[] = {
      {good, 0, "good.lex: ok, 4 words\n"},
      {with(1, "X"), 1, "not a main dictionary (its header differs at offset 1)"},
      {"short", 1, "not a main dictionary"},
      {good.substr(0, 1000), 1, "damaged at offset 1000: the directory is cut short"},
      {with(bin512, std::string("\xFF\xFF\x00\x00", 4)), 1, "damaged at offset 2112: the directory's offset 65535 of bin 512 lies beyond"},
      {with(bin512, std::string("\x10\x00\x00\x00", 4)), 1, "damaged at offset 2112: the directory's offset 16 of bin 512 lies inside"},
      {with(64 + 4 * 4096, std::string("\x44\x40\x00\x00", 4)), 1, "directory entry 4096 is not 0"},
      {good.substr(0, good.size() - 1), 1, "the chain of bin 512 has no end"},
      {good.substr(0, good.size() - 3), 1, "a record cut short"},
      {with(good.size() - 4, "\x9F"), 1, "takes over more bytes"},
  };
  for (const Case& c : cases) {
    dir.Write("bad.lex", c.bytes);
    const RunResult r = Qvdict(dir, {"verify", c.bytes == good ? "good.lex" : "bad.lex"});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.says;
    EXPECT_NE(r.stdout_bytes.find(c.says), std::string::npos) << r.stdout_bytes;
  }
  EXPECT_EQ(Qvdict(dir, {"verify", "missing.lex"}).exit_code, 2);
}

// Every command but verify on a damaged dictionary: an error with verify's
// offset, or (where the command never reads the damage) the answer the sound
// file gives. The file is left as it was.
TEST(QvdictRunTest, NoCommandAnswersFromADamagedDictionary) {
  ScratchDir dir;
  dir.Write("w.txt", "a\nthe\ntee\ntea\ndictionary\nstrawberry\n");
  ASSERT_EQ(Qvdict(dir, {"add", "good.lex", "w.txt"}).exit_code, 0);
  const std::string good = dir.Read("good.lex");
  auto entry = [](int bin) { return 64 + 4 * static_cast<std::size_t>(bin); };
  auto start = [&](int bin) {
    return static_cast<std::size_t>(static_cast<std::uint8_t>(good[entry(bin)])) |
           static_cast<std::size_t>(static_cast<std::uint8_t>(good[entry(bin) + 1])) << 8;
  };
  auto with = [&](std::size_t at, std::string bytes) {
    std::string d = good;
    d.replace(at, bytes.size(), bytes);
    return d;
  };
  const std::size_t tee = start(512), straw = start(2949);  // bin 512 holds tee, tea, the
  struct Probe {
    std::vector<std::string> arguments;
    std::string input;
    bool meets_damage;
  };
  auto lookup = [](const char* word, bool meets) { return Probe{{"lookup", "bad.lex", word}, "", meets}; };
  auto check = [](const char* text, bool meets) { return Probe{{"check", "bad.lex"}, text, meets}; };
  const Probe whole[] = {{{"list", "bad.lex"}, "", true}, {{"stats", "bad.lex"}, "", true},
                         {{"add", "bad.lex", "w.txt"}, "", true}, {{"delete", "bad.lex", "w.txt"}, "", true},
                         {{"convert", "aux.dic", "bad.lex"}, "", true}};
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t offset;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"cut inside the last chain", good.substr(0, straw + 3), straw,
       {lookup("strawberry", true), lookup("tea", false), lookup("apple", false), check("a strawberry", true),
        check("the tea", false)}},
      {"a record of bin 512 flipped", with(tee + 3, "\xE1"), tee + 3,
       {lookup("tee", false), lookup("tea", true), lookup("the", true), lookup("a", false),
        lookup("strawberry", false), check("tee", false), check("tee tea", true)}},
      {"an offset into the header", with(entry(422), std::string("\x10\x00", 2)), entry(422),
       {lookup("a", true), check("a", true)}},
      {"a chain running into the next", with(entry(2949), std::string(1, static_cast<char>(tee + 3)) +
                                                           std::string(1, static_cast<char>((tee + 3) >> 8))),
       tee + 3, {lookup("tee", false), lookup("tea", true), lookup("strawberry", true), lookup("a", false)}},
      // Both programs write the data area's first byte even for no words.
      {"the directory alone", good.substr(0, 16452), 16452, {lookup("a", true), check("a", true)}},
  };
  dir.Write("aux.dic", std::string(3976, '\0'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("bad.lex", c.bytes);
    const RunResult verify = Qvdict(dir, {"verify", "bad.lex"});
    EXPECT_EQ(verify.exit_code, 1);
    const std::string says = "damaged at offset " + std::to_string(c.offset) + ": ";
    EXPECT_EQ(verify.stdout_bytes.find("bad.lex: " + says), 0u) << verify.stdout_bytes;
    std::vector<Probe> probes = c.probes;
    probes.insert(probes.end(), std::begin(whole), std::end(whole));
    for (const Probe& p : probes) {
      SCOPED_TRACE(p.arguments[0] + " " + p.arguments.back() + " " + p.input);
      const RunResult r = Qvdict(dir, p.arguments, p.input);
      if (p.meets_damage) {
        EXPECT_EQ(r.exit_code, 2);
        // add, delete and convert name the file by its full path.
        EXPECT_EQ(r.stderr_bytes.rfind("qvdict: ", 0), 0u);
        EXPECT_NE(r.stderr_bytes.find("bad.lex: " + says), std::string::npos) << r.stderr_bytes;
      } else {
        dir.Write("sound.lex", good);
        std::vector<std::string> on_sound = p.arguments;
        on_sound[1] = "sound.lex";
        const RunResult s = Qvdict(dir, on_sound, p.input);
        EXPECT_EQ(r.exit_code, s.exit_code);
        EXPECT_EQ(r.stdout_bytes, s.stdout_bytes);
        EXPECT_EQ(r.stderr_bytes, "");
      }
      EXPECT_EQ(dir.Read("bad.lex"), c.bytes);
    }
  }
}

// Input that is not what the command takes is refused before anything is
// written, saying what it is.
TEST(QvdictRunTest, InputOfTheWrongKindIsRefused) {
  ScratchDir dir;
  dir.Write("w.txt", "apple\nbanana\n");
  ASSERT_EQ(Qvdict(dir, {"add", "e.lex", "w.txt"}).exit_code, 0);
  const std::string e = dir.Read("e.lex");
  std::string wild = AuxDictionary({"fig"});
  wild.replace(128 + 4 * 7, 4, std::string("\xFF\xFF\x00\x00", 4));
  std::string cut = AuxDictionary({"fig"});
  cut.pop_back();
  cut.pop_back();
  dir.Write("nul.txt", std::string("cherry\ndam\0son\n", 15));
  dir.Write("late_nul.txt", std::string("cherry\n\x1a\0", 9));  // past a DOS end of text, which qvdict reads on from
  dir.Write("main.txt", e);
  dir.Write("short.dic", "apple\nbanana\n");
  dir.Write("wild.dic", wild);
  dir.Write("cut.dic", cut);
  dir.Write("empty.dic", std::string(3976, '\0'));
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string error;  // empty: taken
  };
  const Case cases[] = {
      {{"add", "e.lex", "e.lex"}, "", "e.lex: not a word list (it begins with a main dictionary's header)"},
      {{"add", "e.lex", "w.txt", "main.txt"}, "", "main.txt: not a word list (it begins with a main dictionary's header)"},
      {{"delete", "e.lex", "nul.txt"}, "", "nul.txt: not a word list (it holds a NUL byte at offset 10)"},
      {{"add", "new.lex", "-"}, std::string("fig\0", 4), "standard input: not a word list (it holds a NUL byte at offset 3)"},
      {{"add", "new.lex", "-"}, e, "standard input: not a word list (it begins with a main dictionary's header)"},
      {{"convert", "e.lex", "new.lex"}, "", "e.lex: not an auxiliary dictionary (it begins with a main dictionary's header)"},
      {{"convert", "short.dic", "new.lex"}, "", "short.dic: not an auxiliary dictionary (it has 13 bytes, fewer than the 3976 of the header block)"},
      {{"convert", "wild.dic", "new.lex"}, "", "wild.dic: not an auxiliary dictionary (directory entry 7 is 65535"},
      {{"convert", "cut.dic", "new.lex"}, "", "cut.dic: not an auxiliary dictionary (damaged at offset "},
      {{"convert", "empty.dic", "new.lex"}, "", ""},
      {{"add", "new.lex", "late_nul.txt"}, "", "late_nul.txt: not a word list (it holds a NUL byte at offset 8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[2]);
    std::filesystem::remove(dir.PathOf("new.lex"));
    const std::vector<std::string> before = dir.ListFiles();
    const RunResult r = Qvdict(dir, c.arguments, c.input);
    if (c.error.empty()) {
      EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
      EXPECT_TRUE(dir.Exists("new.lex"));
      continue;
    }
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.stderr_bytes.find("qvdict: " + c.error), 0u) << r.stderr_bytes;
    EXPECT_EQ(r.stdout_bytes, "");
    EXPECT_EQ(dir.ListFiles(), before);
    EXPECT_EQ(dir.Read("e.lex"), e);
  }
}

// The summary lines tell each word that did not go in, in the singular for
// one; lookup folds the typographic apostrophe as check does.
TEST(QvdictRunTest, SummariesCountRightAndLookupFoldsAsCheck) {
  ScratchDir dir;
  const std::string longest = "llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch";  // cut to 50, 32 bytes coded
  dir.Write("two.txt", longest + "\nwales\n");
  dir.Write("one.txt", "wales\n");
  dir.Write("apostrophe.txt", "don\xE2\x80\x99t\n");
  const std::string lex = dir.path() + "/w.lex";
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {{"add", "w.lex", "two.txt"}, "Dictionary " + lex + " created\nDictionary " + lex +
                                        " written with 1 word\nInput file two.txt contained 2 words\n1 word added\n"
                                        "1 word skipped: too long to store: " + longest.substr(0, 50) + "\n"},
      {{"delete", "w.lex", "one.txt"}, "Dictionary " + lex + " written with 0 words\nOld dictionary saved as " +
                                           dir.path() + "/w.bak contains 1 word\nInput file one.txt contained 1 word\n"
                                           "1 word deleted\n"},
      {{"add", "w.lex", "apostrophe.txt"}, "Dictionary " + lex + " written with 1 word\nOld dictionary saved as " +
                                               dir.path() + "/w.bak contains 0 words\nInput file apostrophe.txt "
                                               "contained 1 word\n1 word added\n"},
      {{"verify", "w.lex"}, "w.lex: ok, 1 word\n"},
      {{"list", "w.lex"}, "don't\n"},
      {{"lookup", "w.lex", "don\xE2\x80\x99t", "DON'T"}, "don\xE2\x80\x99t: found\nDON'T: found\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Qvdict(dir, c.arguments);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    EXPECT_EQ(r.stdout_bytes, c.out);
  }
  const RunResult check = Qvdict(dir, {"check", "w.lex"}, "Don\xE2\x80\x99t don't\n");
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.stdout_bytes, "");
  // A text in Windows-1252: its apostrophe folds alike, and the encoding
  // taken is told.
  const RunResult cp1252 = Qvdict(dir, {"check", "w.lex"}, "Don\x92t caf\xE9\n");
  EXPECT_EQ(cp1252.exit_code, 1);
  EXPECT_EQ(cp1252.stdout_bytes, "caf\xE9\n");
  EXPECT_EQ(cp1252.stderr_bytes.find("qvdict: standard input: read as Windows-1252"), 0u) << cp1252.stderr_bytes;
}

// Word lists in each encoding they come in, read as the user means them;
// the words they should give are written out as the programs store them
// (blanks out, small letters, code page 865 bytes).
TEST(QvdictRunTest, ListsAreReadInTheEncodingTheirBytesShow) {
  const std::vector<std::string> nordic = {"bl\206b\221r", "\x9Bl", "s\x91r", "stra\341e", "icecream"};
  std::string utf8_many, latin1_line = "bl\xE5" "b\xE6r\n";
  std::vector<std::string> many;
  for (int i = 0; i < 2000; ++i) {
    utf8_many += "Bl\xC3\xA5" "b\xC3\xA6r" + std::to_string(i) + "\n";
    many.push_back("bl\x86" "b\x91r" + std::to_string(i));
  }
  const std::string told = " (--from utf8, cp865, latin1 or cp1252 reads it otherwise)\n";
  struct Case {
    const char* name;
    std::string list;
    std::vector<std::string> from;  // --from and its value, when given
    std::string note;               // on standard error
    std::vector<std::string> words;
    std::uint64_t skipped;
  };
  const Case cases[] = {
      {"ISO-8859-1", "Bl\xE5" "b\xE6r\n\xD8l\nS\xC6R\nstra\xDF" "e\nice cream\n", {}, "read as ISO-8859-1" + told, nordic, 0},
      // The first 50 characters of a line count, blanks among them; a word
      // whose coded form is over 31 bytes is not stored.
      {"ISO-8859-1, long lines", "  \xC6" + std::string(58, 'e') + "\n\xD8" + std::string(40, 'w') + "\n\xE5l\n", {},
       "read as ISO-8859-1" + told, {"\x91" + std::string(47, 'e'), "\x86l"}, 0},
      {"code page 865", "Bl\x86" "b\x91r\n\x9Dl\nS\x92R\nstra\xE1" "e\nice cream\n", {}, "read as code page 865" + told,
       nordic, 0},
      {"only 0xE1", "stra\xE1" "e\nhaus\n", {}, "read as code page 865, though its bytes are letters in ISO-8859-1 too",
       {"stra\xE1" "e", "haus"}, 0},
      {"only 0xE1, asked for", "stra\xE1" "e\nhaus\n", {"--from", "latin1"}, "", {"stra\xA0" "e", "haus"}, 0},
      {"Windows-1252", "Don\x92t\ncaf\xE9\nNa\xEFve\n", {}, "read as Windows-1252" + told,
       {"don't", "caf\x82", "na\x8B" "ve"}, 0},
      {"UTF-8 with one line of ISO-8859-1", utf8_many + latin1_line + utf8_many, {}, "", many, 1},
      {"UTF-8 cut inside a character", utf8_many + "bl\xC3", {}, "", many, 1},
      {"UTF-8 with the typographic apostrophe", "Don\xE2\x80\x99t\n", {}, "", {"don't"}, 0},
      {"ISO-8859-1 read as asked", "Bl\xE5" "b\xE6r\n\xD8l\nS\xC6R\nstra\xDF" "e\nice cream\n", {"--from", "cp865"}, "",
       {"bl\345b\346r", "\xD8l", "s\xC6r", "stra\337e", "icecream"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("list.txt", c.list);
    std::vector<std::string> arguments = {"add", "w.lex", "list.txt"};
    arguments.insert(arguments.end(), c.from.begin(), c.from.end());
    const RunResult r = Qvdict(dir, arguments);
    EXPECT_EQ(r.exit_code, 0);
    if (c.note.empty()) {
      EXPECT_EQ(r.stderr_bytes, "");
    } else {
      EXPECT_EQ(r.stderr_bytes.find("qvdict: list.txt: " + c.note), 0u) << r.stderr_bytes;
    }
    const std::string skipped = "skipped: characters outside code page 865";
    EXPECT_EQ(r.stdout_bytes.find(c.skipped == 1 ? "\n1 word " + skipped : skipped) != std::string::npos, c.skipped > 0)
        << r.stdout_bytes;
    const bool too_long = r.stdout_bytes.find("1 word skipped: too long to store: ") != std::string::npos;
    EXPECT_EQ(too_long, c.list.find(std::string(40, 'w')) != std::string::npos) << r.stdout_bytes;
    std::set<std::pair<int, std::string>> sorted;
    for (const std::string& w : c.words) sorted.insert({dictionary::WordBin(w), dictionary::EncodeWord(w)});
    std::string expected;
    for (const auto& [bin, coded] : sorted) expected += dictionary::DecodeWord(coded) + "\n";
    EXPECT_TRUE(SameBytes(Qvdict(dir, {"list", "--encoding", "cp865", "w.lex"}).stdout_bytes, expected));
  }
}

TEST(QvdictRunTest, ErrorsSayWhatAndLoseNothing) {
  ScratchDir dir;
  dir.Write("w.txt", "apple\n");
  dir.Write("notes.lex", "my notes, not a dictionary\n");
  RunResult r = Qvdict(dir, {"add", "notes.lex", "w.txt"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("notes.lex: not a main dictionary"), std::string::npos) << r.stderr_bytes;
  EXPECT_EQ(dir.Read("notes.lex"), "my notes, not a dictionary\n");

  ASSERT_EQ(Qvdict(dir, {"add", "en.lex", "w.txt"}).exit_code, 0);
  const std::string en = dir.Read("en.lex");
  r = Qvdict(dir, {"add", "en.lex", "missing.txt"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("missing.txt: No such file or directory"), std::string::npos);
  EXPECT_EQ(r.stdout_bytes, "");

  dir.Chmod("en.lex", 0444);
  r = Qvdict(dir, {"add", "en.lex", "w.txt"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("en.lex: Permission denied"), std::string::npos) << r.stderr_bytes;
  dir.Chmod("en.lex", 0644);
  EXPECT_EQ(dir.Read("en.lex"), en);

  r = Qvdict(dir, {"list", "nothing.lex"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.stderr_bytes, "qvdict: nothing.lex: No such file or directory\n");

  {
    dir.Write("w.txt", "apple\nbanana\n");
    // A full disk (the file layer's fault hook): the new dictionary cannot be
    // written, the old one stays, and no temporary is left.
    r = Qvdict(dir, {"add", "en.lex", "w.txt"}, "", {{"QV_DISK_FULL_AFTER", "100"}});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_bytes.find("/en.$$$: No space left on device"), std::string::npos) << r.stderr_bytes;
    EXPECT_EQ(dir.Read("en.lex"), en);
    EXPECT_FALSE(dir.Exists("en.bak"));
    EXPECT_FALSE(dir.Exists("en.$$$"));
    // A link planted under the temporary name is removed, never written through.
    dir.Write("victim.txt", "someone's file");
    dir.Symlink("victim.txt", "en.$$$");
    r = Qvdict(dir, {"add", "en.lex", "w.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    EXPECT_EQ(dir.Read("victim.txt"), "someone's file");
    EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"en.bak", "en.lex", "notes.lex", "victim.txt", "w.txt"}));
    // A list under the backup's or a temporary's name would be lost: refused.
    for (const char* name : {"en.bak", "en.$$$", "en.$$4"}) {
      dir.Write(name, "cherry\n");
      r = Qvdict(dir, {"add", "en.lex", name});
      EXPECT_EQ(r.exit_code, 2) << name;
      EXPECT_NE(r.stderr_bytes.find("rename it first"), std::string::npos) << r.stderr_bytes;
      EXPECT_EQ(dir.Read(name), "cherry\n");
    }
    // A dictionary name that leads to a device is no dictionary.
    dir.Symlink("/dev/full", "full.lex");
    r = Qvdict(dir, {"add", "full.lex", "w.txt"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_bytes.find("full.lex: not a main dictionary"), std::string::npos) << r.stderr_bytes;
    // Standard output on a full disk.
    pc::testing::RunSpec run;
    run.program = "/bin/sh";
    run.arguments = {"-c", "\"$0\" list en.lex > /dev/full", pc::testing::ProgramPath("qvdict")};
    run.working_directory = dir.path();
    const RunResult out = pc::testing::RunProgram(run);
    EXPECT_EQ(out.exit_code, 2);
    EXPECT_NE(out.stderr_bytes.find("standard output: No space left on device"), std::string::npos);
  }
}

// A command line the parser cannot place names what was typed: the unknown
// command and the commands there are, the dictionary as given and the
// folder that is missing (not the temporary file that could not be made).
TEST(QvdictRunTest, AWrongCommandOrAMissingFolderIsNamedAsTyped) {
  ScratchDir dir;
  dir.Write("w.txt", "apple\n");
  dir.Write("file", "");
  const std::string commands =
      "; the commands are list, lookup, check, suggest, pipe, stats, verify, add, delete, convert, salvage, export and lsp\n"
      "Run 'qvdict --help' for more information.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"frobnicate"}, "qvdict: frobnicate: no such command" + commands},
      {{"frobnicate", "en.lex"}, "qvdict: frobnicate: no such command" + commands},
      {{}, "qvdict: a command is needed" + commands},
      {{"add", "/nonexistent/dir/x.lex", "w.txt"}, "qvdict: /nonexistent/dir/x.lex: no folder /nonexistent/dir\n"},
      {{"add", "missing/x.lex", "w.txt"}, "qvdict: missing/x.lex: no folder " + dir.path() + "/missing\n"},
      {{"delete", "file/x.lex", "w.txt"}, "qvdict: file/x.lex: " + dir.path() + "/file is a file, not a folder\n"},
      {{"convert", "w.txt", "missing/x.lex"}, "qvdict: missing/x.lex: no folder " + dir.path() + "/missing\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Qvdict(dir, c.arguments);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.stderr_bytes, c.error);
    EXPECT_EQ(r.stdout_bytes, "");
  }
  EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"file", "w.txt"}));
}

// A change that changes no word (an add of words all there, a delete of
// words none of which is) writes nothing: the backup keeps the words of the
// change before, and the summary says so. The words too long to store are
// named, the first few and how many more.
TEST(QvdictRunTest, AChangeOfNoWordLeavesTheDictionaryAndItsBackup) {
  ScratchDir dir;
  const std::string lex = dir.path() + "/en.lex", bak = dir.path() + "/en.bak";
  dir.Write("two.txt", "apple\nbanana\n");
  ASSERT_EQ(Qvdict(dir, {"add", "en.lex", "two.txt"}).exit_code, 0);
  ASSERT_EQ(Qvdict(dir, {"delete", "en.lex", "-"}, "banana\n").exit_code, 0);
  const std::string en = dir.Read("en.lex"), backup = dir.Read("en.bak");
  std::string long_words;
  // Two nibbles a letter: 40 bytes coded.
  for (char c = 'v'; c <= 'z'; ++c) long_words += std::string(40, c) + "\n";
  const std::string too_long = "5 words skipped: too long to store: " + std::string(40, 'v') + ", " +
                               std::string(40, 'w') + ", " + std::string(40, 'x') + " and 2 more\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string list;
    std::string out;
  };
  const Case cases[] = {
      {{"delete", "en.lex", "-"}, "zzzznotaword\n",
       "Dictionary " + lex + " unchanged: it holds none of the words of the lists\nNothing written: " + lex +
           " and " + bak + " stay as they are\nInput file standard input contained 1 word\n0 words deleted\n"},
      {{"add", "en.lex", "-"}, "Apple\napple\n" + long_words,
       "Dictionary " + lex + " unchanged: it holds every word of the lists\nNothing written: " + lex + " and " + bak +
           " stay as they are\nInput file standard input contained 6 words\n0 words added\n" + too_long},
      {{"add", "en.lex", "-"}, "", "Dictionary " + lex + " unchanged: it holds every word of the lists\nNothing written: " +
                                    lex + " and " + bak + " stay as they are\nInput file standard input contained 0 words\n"
                                    "0 words added\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Qvdict(dir, c.arguments, c.list);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    EXPECT_EQ(r.stdout_bytes, c.out);
    EXPECT_EQ(r.stderr_bytes, "");
    EXPECT_EQ(dir.Read("en.lex"), en);
    EXPECT_EQ(dir.Read("en.bak"), backup);
  }
  // Without a backup there is none to name; one word that changes the
  // dictionary makes the whole change, and the backup is replaced.
  std::filesystem::remove(bak);
  RunResult r = Qvdict(dir, {"add", "en.lex", "-"}, "apple\n");
  EXPECT_EQ(r.stdout_bytes.substr(0, r.stdout_bytes.find("Input")),
            "Dictionary " + lex + " unchanged: it holds every word of the lists\nNothing written: " + lex +
                " stays as it is\n");
  EXPECT_FALSE(dir.Exists("en.bak"));
  r = Qvdict(dir, {"add", "en.lex", "-"}, "apple\ncherry\n");
  EXPECT_EQ(r.stdout_bytes, "Dictionary " + lex + " written with 2 words\nOld dictionary saved as " + bak +
                                " contains 1 word\nInput file standard input contained 2 words\n1 word added\n");
  EXPECT_EQ(dir.Read("en.bak"), en);
}

// A dictionary under the name of its own backup or of a temporary would be
// replaced by the new one as its backup, or removed as a leftover: refused
// before anything is written, in every mode. A source that is only read may
// bear such a name.
TEST(QvdictRunTest, ADictionaryNamedLikeItsBackupOrATemporaryIsRefused) {
  ScratchDir made;
  made.Write("w.txt", "apple\nbanana\n");
  ASSERT_EQ(Qvdict(made, {"add", "base.lex", "w.txt"}).exit_code, 0);
  const std::string base = made.Read("base.lex");
  const std::string aux = AuxDictionary({"fig", "grape"});
  struct Case {
    const char* name;
    const char* clash;  // what the message names
  };
  const Case cases[] = {
      {"x.bak", "the backup"},         {"X.BAK", "the backup"},         {"x.Bak", "the backup"},
      {"x.lex.bak", "the backup"},     {"x.$$$", "a temporary file"},   {"x.$$1", "a temporary file"},
      {"X.$$9", "a temporary file"},   {"x.$$b", "a temporary file"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"add", "delete", "convert"}) {
      SCOPED_TRACE(std::string(c.name) + " " + command);
      ScratchDir dir;
      dir.Write(c.name, base);
      dir.Write("add.txt", "cherry\napple\n");
      dir.Write("aux.dic", aux);
      const bool convert = std::string(command) == "convert";
      const RunResult r = convert ? Qvdict(dir, {command, "aux.dic", c.name}) : Qvdict(dir, {command, c.name, "add.txt"});
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.stdout_bytes, "");
      EXPECT_EQ(r.stderr_bytes, "qvdict: " + dir.path() + "/" + c.name + ": the name of " + c.clash +
                                    " a run over it would make; rename it first\n");
      EXPECT_TRUE(SameBytes(dir.Read(c.name), base));
      std::vector<std::string> files = {"add.txt", "aux.dic", c.name};
      std::sort(files.begin(), files.end());
      EXPECT_EQ(dir.ListFiles(), files);
    }
  }
  // Read only, a source under such a name is no clash.
  ScratchDir dir;
  dir.Write("other.bak", aux);
  const RunResult r = Qvdict(dir, {"convert", "other.bak", "words.lex"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_TRUE(SameBytes(dir.Read("other.bak"), aux));
  EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"other.bak", "words.lex"}));
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> Contents(const ScratchDir& dir) {
  std::map<std::string, std::string> all;
  for (const std::string& name : dir.ListFiles()) all[name] = dir.Read(name);
  return all;
}

// A read error is an error, never the end of the file: whichever read of the
// old dictionary, the word list or the auxiliary dictionary fails, the run
// ends with that file's error and nothing is renamed. A failed read past
// all the run needed may leave the run's whole work done.
TEST(QvdictRunTest, AReadErrorOnAnyReadOfAnyInputEndsTheRunAndRenamesNothing) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  ScratchDir made;
  made.Write("w.txt", Lines(ManyWords(3000, 5)));
  ASSERT_EQ(Qvdict(made, {"add", "en.lex", "w.txt"}).exit_code, 0);
  const std::map<std::string, std::string> start = {
      {"en.lex", made.Read("en.lex")},
      {"add.txt", Lines(ManyWords(2000, 9)) + "ch\xC3\xA9" "chias\n"},
      {"delete.txt", Lines(ManyWords(1000, 5))},
      {"aux.dic", AuxDictionary(ManyWords(1500, 11))},
  };
  struct Case {
    std::vector<std::string> arguments;
    const char* failing;
  };
  const Case cases[] = {
      {{"add", "en.lex", "add.txt"}, "en.lex"},     {{"add", "en.lex", "add.txt"}, "add.txt"},
      {{"delete", "en.lex", "delete.txt"}, "en.lex"},  {{"delete", "en.lex", "delete.txt"}, "delete.txt"},
      {{"convert", "aux.dic", "en.lex"}, "aux.dic"}, {{"convert", "aux.dic", "en.lex"}, "en.lex"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    for (const auto& [name, bytes] : start) dir.Write(name, bytes);
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvdict");
    run.arguments = c.arguments;
    run.working_directory = dir.path();
    run.timeout_seconds = 120;
    const int reads = pc::testing::ReadsOf(run, dir.PathOf(c.failing));
    const std::map<std::string, std::string> done = Contents(dir);
    ASSERT_NE(done, start);
    bool reported = false;
    for (int n = 1; n <= reads; ++n) {
      SCOPED_TRACE(c.arguments[0] + ", read " + std::to_string(n) + " of " + c.failing);
      ScratchDir again;
      for (const auto& [name, bytes] : start) again.Write(name, bytes);
      run.working_directory = again.path();
      const RunResult r = pc::testing::RunWithReadFailing(run, again.PathOf(c.failing), n);
      if (r.exit_code == 0) {
        EXPECT_EQ(Contents(again), done);
        continue;
      }
      reported = true;
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_NE(r.stderr_bytes.find(std::string(c.failing) + ": Input/output error"), std::string::npos) << r.stderr_bytes;
      EXPECT_EQ(Contents(again), start);
    }
    EXPECT_TRUE(reported) << c.arguments[0] << " " << c.failing;
  }
}

// A dictionary with another hard link is rewritten in place, so that every
// name sees the new one. A full disk at any byte stops the run before the
// file is touched (its room is reserved first); a failed write or cut of
// the file gets the old dictionary written back from its synced copy, and
// only when that fails too is the file damaged, the copy whole, and the
// message says so. The earlier backup stays as it was at every failure.
TEST(QvdictRunTest, AnInPlaceRewriteThatFailsLeavesTheOldDictionaryOrSaysWhereItIs) {
  ScratchDir made;
  made.Write("w.txt", Lines(ManyWords(300, 2)));
  ASSERT_EQ(Qvdict(made, {"add", "en.lex", "w.txt"}).exit_code, 0);
  const std::string old = made.Read("en.lex");
  const std::string older = "the backup before";
  struct Folder {
    ScratchDir dir;
    Folder(const std::string& old, const std::string& older) {
      dir.Write("en.lex", old);
      dir.Write("en.bak", older);
      dir.Write("add.txt", "zebra\nyak\n");
      dir.MakeDir("other");
      std::filesystem::create_hard_link(dir.PathOf("en.lex"), dir.PathOf("other/alias.lex"));
    }
  };
  Folder clean(old, older);
  ASSERT_EQ(Qvdict(clean.dir, {"add", "en.lex", "add.txt"}).exit_code, 0);
  const std::string made_new = clean.dir.Read("en.lex");
  ASSERT_EQ(clean.dir.Read("other/alias.lex"), made_new);
  // Byte counts in coarse steps up to the first that lets the run through,
  // then in fine ones over the last coarse step (the reservation's edge).
  auto full_after = [&](int n) {
    SCOPED_TRACE("disk full after " + std::to_string(n));
    Folder f(old, older);
    const RunResult r = Qvdict(f.dir, {"add", "en.lex", "add.txt"}, "", {{"QV_DISK_FULL_AFTER", std::to_string(n)}});
    const std::string now = f.dir.Read("en.lex");
    EXPECT_EQ(f.dir.Read("other/alias.lex"), now);
    EXPECT_FALSE(f.dir.Exists("en.$$b"));
    if (r.exit_code == 0) {
      EXPECT_EQ(now, made_new);
      EXPECT_EQ(f.dir.Read("en.bak"), old);
      return true;
    }
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_bytes.find("No space left on device"), std::string::npos) << r.stderr_bytes;
    EXPECT_TRUE(SameBytes(now, old));
    EXPECT_EQ(f.dir.Read("en.bak"), older);
    return false;
  };
  constexpr int kCoarse = 499;
  int through = 0;
  while (!full_after(through) && through < 200000) through += kCoarse;
  ASSERT_GT(through, static_cast<int>(2 * old.size()));  // the new version and the backup's copy
  bool passed_before = false;
  for (int n = through - kCoarse + 1; n < through; n += (through - n > 16 ? 7 : 1)) {
    const bool passed = full_after(n);
    EXPECT_TRUE(passed || !passed_before) << n;  // one edge, and no way round it
    passed_before = passed;
  }
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("qvdict");
  run.arguments = {"add", "en.lex", "add.txt"};
  run.timeout_seconds = 120;
  // Each read of the new version as it is written into the file.
  Folder counted(old, older);
  run.working_directory = counted.dir.path();
  const int reads = pc::testing::ReadsOf(run, counted.dir.PathOf("en.$$$"));
  ASSERT_GT(reads, 0);
  for (int n = 1; n <= reads; ++n) {
    SCOPED_TRACE("read " + std::to_string(n) + " of the new version");
    Folder f(old, older);
    run.working_directory = f.dir.path();
    const RunResult r = pc::testing::RunWithReadFailing(run, f.dir.PathOf("en.$$$"), n);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_bytes.find("; the old dictionary is " + f.dir.PathOf("en.lex") + ", the new one " +
                                  f.dir.PathOf("en.$$$") + "\n"),
              std::string::npos)
        << r.stderr_bytes;
    EXPECT_TRUE(SameBytes(f.dir.Read("en.lex"), old));
    EXPECT_TRUE(SameBytes(f.dir.Read("other/alias.lex"), old));
    EXPECT_EQ(f.dir.Read("en.bak"), older);
    EXPECT_FALSE(f.dir.Exists("en.$$b"));
    EXPECT_TRUE(SameBytes(f.dir.Read("en.$$$"), made_new));  // where the message says
  }
  // The cut to the new size fails: written back; it fails again: damaged,
  // and the next run puts the old one back from its copy.
  struct Case {
    const char* when;
    std::string says;
    bool old_in_place;
  };
  const Case cases[] = {{"when=1", "; the old dictionary is ", true}, {"when=1+", " is damaged: the old dictionary is whole in ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Folder f(old, older);
    pc::testing::RunSpec traced = run;
    traced.working_directory = f.dir.path();
    traced.program = "/usr/bin/strace";
    traced.arguments = {"-f", "-qq", "-o", "/dev/null", "-P", f.dir.PathOf("en.lex"), "-e",
                        std::string("inject=ftruncate:error=EIO:") + c.when, run.program, "add", "en.lex", "add.txt"};
    // The leak check of a sanitizer build cannot run under a tracer.
    traced.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    const RunResult r = pc::testing::RunProgram(traced);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_bytes.find(c.says), std::string::npos) << r.stderr_bytes;
    EXPECT_EQ(SameBytes(f.dir.Read("en.lex"), old), c.old_in_place);
    EXPECT_EQ(f.dir.Read("other/alias.lex"), f.dir.Read("en.lex"));
    EXPECT_EQ(f.dir.Read("en.bak"), older);
    EXPECT_TRUE(SameBytes(f.dir.Read("en.$$$"), made_new));
    EXPECT_EQ(f.dir.Exists("en.$$b"), !c.old_in_place);
    if (!c.old_in_place) {
      EXPECT_TRUE(SameBytes(f.dir.Read("en.$$b"), old));
      EXPECT_NE(r.stderr_bytes.find(f.dir.PathOf("en.$$b") + ", the new one in " + f.dir.PathOf("en.$$$")), std::string::npos)
          << r.stderr_bytes;
    }
    const RunResult again = Qvdict(f.dir, {"add", "en.lex", "add.txt"});
    EXPECT_EQ(again.exit_code, 0) << again.stderr_bytes;
    EXPECT_TRUE(SameBytes(f.dir.Read("en.lex"), made_new));
    EXPECT_EQ(f.dir.Read("other/alias.lex"), made_new);
    EXPECT_TRUE(SameBytes(f.dir.Read("en.bak"), old));
    EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"add.txt", "en.bak", "en.lex", "other"}));
  }
}

// Each step of a replacement at its edge, for a plain file and one with
// another hard link, an earlier backup present: the disk full just before
// and just at the bytes of each step (the new version, the room reserved
// in the file, the old version's copy), a kill before each step that
// changes a name or rewrites the file, and (under a tracer) the backup's
// rename failing, with the undoing of the commit failing too. After each,
// the dictionary holds a whole version and the backup's name the earlier
// backup, or the old version once the new one has its name; the next run
// puts back the old version a stopped run left, removes the rest, and ends
// as any other.
TEST(QvdictRunTest, EachStepOfAReplacementLeavesTheDictionaryAndTheEarlierBackupWhole) {
  ScratchDir made;
  made.Write("w.txt", Lines(ManyWords(300, 2)));
  ASSERT_EQ(Qvdict(made, {"add", "en.lex", "w.txt"}).exit_code, 0);
  const std::string old = made.Read("en.lex");
  made.Write("add.txt", "zebra\nyak\n");
  ASSERT_EQ(Qvdict(made, {"add", "en.lex", "add.txt"}).exit_code, 0);
  const std::string made_new = made.Read("en.lex");
  ASSERT_GT(made_new.size(), old.size());
  const std::string older = "the backup before";
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a hard-linked file" : "a plain file");
    const auto prepare = [&](ScratchDir& dir) {
      dir.Write("en.lex", old);
      dir.Write("en.bak", older);
      dir.Write("add.txt", "zebra\nyak\n");
      if (linked) {
        dir.MakeDir("other");
        std::filesystem::create_hard_link(dir.PathOf("en.lex"), dir.PathOf("other/alias.lex"));
      }
    };
    std::vector<std::string> files = {"add.txt", "en.bak", "en.lex"};
    if (linked) files.push_back("other");
    // What a failed or stopped run left, and the next run over it.
    const auto whole_then_again = [&](ScratchDir& dir) {
      const std::string now = dir.Read("en.lex");
      const std::string kept = dir.Read("en.bak");
      EXPECT_TRUE(now == old || now == made_new) << "en.lex holds " << now.size() << " bytes";
      EXPECT_TRUE(kept == older || (kept == old && now == made_new)) << "en.bak holds " << kept.size() << " bytes";
      if (linked) {
        EXPECT_EQ(dir.Read("other/alias.lex"), now);
      }
      const bool waiting = dir.Exists("en.$$b") &&
                           !std::filesystem::equivalent(dir.PathOf("en.$$b"), dir.PathOf("en.lex"));
      if (waiting) {
        EXPECT_TRUE(SameBytes(dir.Read("en.$$b"), old));
      }
      const RunResult again = Qvdict(dir, {"add", "en.lex", "add.txt"});
      EXPECT_EQ(again.exit_code, 0) << again.stderr_bytes;
      EXPECT_EQ(again.stderr_bytes.find(": put back from " + dir.PathOf("en.$$b") + ", which a stopped run left\n") !=
                    std::string::npos,
                waiting)
          << again.stderr_bytes;
      EXPECT_TRUE(SameBytes(dir.Read("en.lex"), made_new));
      // A stopped run whose new version stood with the old one as its
      // backup leaves the next run nothing to change: it writes nothing.
      EXPECT_TRUE(SameBytes(dir.Read("en.bak"), old));
      if (linked) {
        EXPECT_EQ(dir.Read("other/alias.lex"), made_new);
      }
      EXPECT_EQ(dir.ListFiles(), files);
    };

    // The bytes of the new version: the first count that lets a plain run through.
    const auto full_after = [&](std::size_t n, bool link) {
      ScratchDir dir;
      dir.Write("en.lex", old);
      dir.Write("add.txt", "zebra\nyak\n");
      if (link) std::filesystem::create_hard_link(dir.PathOf("en.lex"), dir.PathOf("alias.lex"));
      return Qvdict(dir, {"add", "en.lex", "add.txt"}, "", {{"QV_DISK_FULL_AFTER", std::to_string(n)}}).exit_code == 0;
    };
    std::size_t low = 0, high = 4 * made_new.size();
    ASSERT_TRUE(full_after(high, false));
    while (low < high) {
      const std::size_t mid = (low + high) / 2;
      if (full_after(mid, false)) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    const std::size_t written = low;
    const std::size_t room = written + (made_new.size() - old.size());
    const std::string keep = "cannot keep " + std::string("{}en.lex as {}en.bak: No space left on device");
    struct Edge {
      std::size_t bytes;
      std::string says;  // empty: the run goes through
    };
    std::vector<Edge> edges = {{written - 1, "en.$$$: No space left on device"}};
    if (linked) {
      const std::string reserve = "cannot write {}en.$$$ into {}en.lex: No space left on device";
      const std::string copy = "cannot keep {}en.lex as {}en.bak: No space left on device";
      edges.insert(edges.end(), {{written, reserve}, {room - 1, reserve}, {room, copy}, {room + old.size() - 1, copy},
                                 {room + old.size(), ""}});
    } else {
      edges.push_back({written, ""});
    }
    for (const Edge& e : edges) {
      SCOPED_TRACE("disk full after " + std::to_string(e.bytes));
      ScratchDir dir;
      prepare(dir);
      const RunResult r = Qvdict(dir, {"add", "en.lex", "add.txt"}, "", {{"QV_DISK_FULL_AFTER", std::to_string(e.bytes)}});
      if (e.says.empty()) {
        EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
        EXPECT_TRUE(SameBytes(dir.Read("en.lex"), made_new));
        EXPECT_TRUE(SameBytes(dir.Read("en.bak"), old));
        EXPECT_EQ(dir.ListFiles(), files);
        continue;
      }
      std::string says = e.says;
      for (std::size_t at; (at = says.find("{}")) != std::string::npos;) says.replace(at, 2, dir.path() + "/");
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_NE(r.stderr_bytes.find(says), std::string::npos) << r.stderr_bytes;
      EXPECT_TRUE(SameBytes(dir.Read("en.lex"), old));
      EXPECT_EQ(dir.Read("en.bak"), older);
      whole_then_again(dir);
    }

    bool finished = false;
    for (int step = 1; step < 20 && !finished; ++step) {
      SCOPED_TRACE("killed at step " + std::to_string(step));
      ScratchDir dir;
      prepare(dir);
      const RunResult r = Qvdict(dir, {"add", "en.lex", "add.txt"}, "", {{"QV_KILL_AT_FILE_STEP", std::to_string(step)}});
      finished = r.exit_code == 0;
      if (finished) {
        EXPECT_TRUE(SameBytes(dir.Read("en.lex"), made_new));
        EXPECT_TRUE(SameBytes(dir.Read("en.bak"), old));
        EXPECT_EQ(dir.ListFiles(), files);
        break;
      }
      EXPECT_EQ(r.exit_code, -9);
      whole_then_again(dir);
    }
    EXPECT_TRUE(finished);

    if (!pc::testing::TracingWorks()) continue;
    // The rename onto the backup's name (the run's second rename either
    // way) fails: the commit is undone, both versions back under the names
    // they had; the undoing fails too (the next rename, or the writing back
    // into the file, the run's third cut of a file): the old version waits
    // under its copy's name, and the next run puts it back.
    struct Injected {
      const char* name;
      std::vector<std::string> faults;
      bool undone;
    };
    const std::vector<Injected> injected = {
        {"the backup's rename", {"inject=rename:error=EIO:when=2"}, true},
        {"and the undoing",
         linked ? std::vector<std::string>{"inject=rename:error=EIO:when=2", "inject=ftruncate:error=EIO:when=3"}
                : std::vector<std::string>{"inject=rename:error=EIO:when=2+"},
         false},
    };
    for (const Injected& c : injected) {
      SCOPED_TRACE(c.name);
      ScratchDir dir;
      prepare(dir);
      pc::testing::RunSpec traced;
      traced.program = "/usr/bin/strace";
      traced.arguments = {"-f", "-qq", "-o", "/dev/null"};
      for (const std::string& fault : c.faults) traced.arguments.insert(traced.arguments.end(), {"-e", fault});
      traced.arguments.insert(traced.arguments.end(), {pc::testing::ProgramPath("qvdict"), "add", "en.lex", "add.txt"});
      // The leak check of a sanitizer build cannot run under a tracer.
      traced.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
      traced.working_directory = dir.path();
      const RunResult r = pc::testing::RunProgram(traced);
      EXPECT_EQ(r.exit_code, 2);
      const std::string cause = "cannot keep " + dir.PathOf("en.lex") + " as " + dir.PathOf("en.bak") + ": Input/output error; ";
      const std::string where =
          c.undone ? "the old dictionary is " + dir.PathOf("en.lex") + ", the new one " + dir.PathOf("en.$$$") + "\n"
                   : std::string(linked ? dir.PathOf("en.lex") + " is damaged: " : "") + "the old dictionary is whole in " +
                         dir.PathOf("en.$$b") + ", the new one in " + dir.PathOf(linked ? "en.$$$" : "en.lex") +
                         "; the next change of " + dir.PathOf("en.lex") + " puts the old one back\n";
      EXPECT_NE(r.stderr_bytes.find(cause + where), std::string::npos) << r.stderr_bytes;
      EXPECT_EQ(dir.Read("en.bak"), older);
      EXPECT_TRUE(SameBytes(dir.Read(c.undone || linked ? "en.$$$" : "en.lex"), made_new));
      if (c.undone) {
        EXPECT_TRUE(SameBytes(dir.Read("en.lex"), old));
        EXPECT_FALSE(dir.Exists("en.$$b"));
        whole_then_again(dir);
        continue;
      }
      EXPECT_TRUE(SameBytes(dir.Read("en.$$b"), old));
      // The damaged file is no whole version: the next run puts it back.
      const RunResult again = Qvdict(dir, {"add", "en.lex", "add.txt"});
      EXPECT_EQ(again.exit_code, 0) << again.stderr_bytes;
      EXPECT_NE(again.stderr_bytes.find("put back from " + dir.PathOf("en.$$b")), std::string::npos) << again.stderr_bytes;
      EXPECT_TRUE(SameBytes(dir.Read("en.lex"), made_new));
      EXPECT_TRUE(SameBytes(dir.Read("en.bak"), old));
      EXPECT_EQ(dir.ListFiles(), files);
    }
  }
}

// The new dictionary is synced and closed through the descriptor it was
// written through: a sync or a close that fails is a failed write, and
// nothing is renamed.
TEST(QvdictRunTest, AFailedSyncOrCloseOfTheNewDictionaryRenamesNothing) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  for (const char* call : {"fsync", "close"}) {
    SCOPED_TRACE(call);
    ScratchDir dir;
    dir.Write("w.txt", "apple\n");
    ASSERT_EQ(Qvdict(dir, {"add", "en.lex", "w.txt"}).exit_code, 0);
    const std::string old = dir.Read("en.lex");
    (void)std::remove(dir.PathOf("en.bak").c_str());
    dir.Write("add.txt", "fig\n");
    pc::testing::RunSpec run;
    run.program = "/usr/bin/strace";
    run.arguments = {"-f", "-qq", "-o", "/dev/null", "-P", dir.PathOf("en.$$$"), "-e",
                     std::string("inject=") + call + ":error=EIO", pc::testing::ProgramPath("qvdict"), "add", "en.lex", "add.txt"};
    // The leak check of a sanitizer build cannot run under a tracer.
    run.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    run.working_directory = dir.path();
    const RunResult r = pc::testing::RunProgram(run);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.stderr_bytes.find("en.$$$: Input/output error"), std::string::npos) << r.stderr_bytes;
    EXPECT_TRUE(SameBytes(dir.Read("en.lex"), old));
    EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"add.txt", "en.lex", "w.txt"}));
  }
}

// The exit code of a change says whether the dictionary changed: a summary
// lost on a closed or full standard output is a warning. A command that only
// reads fails with its output. A closed standard output is never taken by a
// file the run opens.
TEST(QvdictRunTest, ALostSummaryOfAChangeIsAWarning) {
  struct Case {
    const char* command;
    const char* redirection;
    int exit_code;
    std::string says;
  };
  const Case cases[] = {
      {"add en.lex add.txt", ">&-", 0, "qvdict: warning: standard output: Bad file descriptor; the dictionary was changed all the same\n"},
      {"add en.lex add.txt", ">/dev/full", 0, "qvdict: warning: standard output: No space left on device; the dictionary was changed all the same\n"},
      {"delete en.lex add.txt", ">&-", 0, "qvdict: warning: standard output: Bad file descriptor; the dictionary was changed all the same\n"},
      {"list en.lex", ">&-", 2, "qvdict: standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.redirection);
    ScratchDir dir;
    dir.Write("w.txt", "apple\nbanana\n");
    ASSERT_EQ(Qvdict(dir, {"add", "en.lex", "w.txt"}).exit_code, 0);
    (void)std::remove(dir.PathOf("en.bak").c_str());
    const std::string old = dir.Read("en.lex");
    dir.Write("add.txt", "apple\ncherry\n");
    pc::testing::RunSpec run;
    run.program = "/bin/sh";
    run.arguments = {"-c", "\"$0\" " + std::string(c.command) + " " + c.redirection, pc::testing::ProgramPath("qvdict")};
    run.working_directory = dir.path();
    const RunResult r = pc::testing::RunProgram(run);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.stderr_bytes, c.says);
    const bool changes = std::string(c.command).rfind("list", 0) != 0;
    EXPECT_EQ(dir.Read("en.lex") != old, changes);
    EXPECT_EQ(dir.Exists("en.bak"), changes);
    EXPECT_EQ(Qvdict(dir, {"verify", "en.lex"}).exit_code, 0);
  }
}

TEST(QvdictRunTest, EveryCommandHasItsHelp) {
  ScratchDir dir;
  for (const char* command : {"list", "lookup", "check", "stats", "verify", "add", "delete", "convert", "salvage"}) {
    const RunResult r = Qvdict(dir, {command, "--help"});
    EXPECT_EQ(r.exit_code, 0) << command;
    EXPECT_NE(r.stdout_bytes.find(std::string("qvdict ") + command), std::string::npos) << r.stdout_bytes;
  }
  EXPECT_EQ(Qvdict(dir, {"--help"}).exit_code, 0);
  EXPECT_TRUE(dir.ListFiles().empty());
}

TEST(QvdictRunTest, LinksAndSpellingsStayAsTheUserHadThem) {
  ScratchDir dir;
  dir.Write("w.txt", "apple\n");
  dir.Write("more.txt", "fig\n");
  ASSERT_EQ(Qvdict(dir, {"add", "real.lex", "w.txt"}).exit_code, 0);
  const std::string before = dir.Read("real.lex");
  // Through a link: the file it names is replaced, the backup goes beside
  // it, and the link stays a link.
  dir.Symlink("real.lex", "link.lex");
  RunResult r = Qvdict(dir, {"add", "link.lex", "more.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_EQ(dir.Read("real.bak"), before);
  EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"link.lex", "more.txt", "real.bak", "real.lex", "w.txt"}));
  r = Qvdict(dir, {"lookup", "link.lex", "fig", "apple"});
  EXPECT_EQ(r.exit_code, 0);
  // A name typed in another case means the file on disk, whose spelling stays.
  ASSERT_EQ(Qvdict(dir, {"add", "EN.LEX", "w.txt"}).exit_code, 0);
  r = Qvdict(dir, {"add", "en.lex", "more.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_TRUE(dir.Exists("EN.LEX"));
  EXPECT_TRUE(dir.Exists("EN.BAK"));
  EXPECT_FALSE(dir.Exists("en.lex"));
}

}  // namespace
