// qvdict list: every word in the dictionary's own order.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "dictionary/chain_walk.h"
#include "spelling/code_page_text.h"
#include "qvdict/commands.h"
#include "spelling/dictionary_load.h"
#include "qvdict/run_locks.h"
#include "pc/files.h"
#include "qvdict/tool_io.h"

namespace dictionary_tool {
namespace {

// The room a word's line may take: each character in UTF-8 (and what the
// conversion may write past it), the end of line.
constexpr std::size_t kLineRoom = (dictionary::kMaxWordLength + 1) * kUtf8Room + 1;

// Lines gathered without a step per byte or a fill of memory they never
// need; the memory is kept from one run of bins to the next.
class LineBuffer {
 public:
  std::string_view Text() const { return {data_.get(), used_}; }
  void Clear() { used_ = 0; }
  // Room for one more line at End, at least.
  char* End() {
    if (size_ - used_ < kLineRoom) {
      const std::size_t size = std::max<std::size_t>(2 * size_, std::size_t{1} << 18);
      auto bigger = std::make_unique_for_overwrite<char[]>(size);
      if (used_ > 0) std::memcpy(bigger.get(), data_.get(), used_);
      data_ = std::move(bigger);
      size_ = size;
    }
    return data_.get() + used_;
  }
  void Took(char* end) { used_ = static_cast<std::size_t>(end - data_.get()); }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
};

// The words of the chains of bins [from, to) as lines, up to the first
// damage (which `damage` then holds).
void ListBins(const dictionary::MainDictDirectory& directory, std::string_view file, int from, int to,
              bool stored_bytes, LineBuffer& out, std::optional<dictionary::DictDamage>& damage) {
  // A file that came out shorter than its size was cut: its chains end there.
  damage = dictionary::WalkChains(directory, file, from, to, [&](const dictionary::ChainDecoder& chain) {
    const std::string_view word = chain.Word();
    char* end = out.End();
    if (stored_bytes) {
      std::memcpy(end, word.data(), word.size());
      end += word.size();
    } else {
      end = PutUtf8Of(word, end);
    }
    *end++ = '\n';
    out.Took(end);
  });
}

}  // namespace

int ListWords(const std::string& dict, bool stored_bytes, WorkerThreads& workers) {
  pc::File file;
  if (const int code = file.Open(dict, pc::OpenMode::kRead); code != 0) FailOnFile(dict, code);
  LockForReadingOrEnd(file, dict);
  const std::int64_t told = file.Size();
  if (told < 0) FailOnFile(dict, file.Error());
  if (const int code = file.Seek(0); code != 0) FailOnFile(dict, code);
  auto size = static_cast<std::size_t>(told);
  const auto bytes = std::make_unique_for_overwrite<char[]>(size);
  // The header, the directory and the data area's first byte first: they
  // tell the runs; the chains are read while the first runs are decoded.
  std::size_t front = std::min(size, dictionary::kMainDataOffset + 1);
  if (const std::size_t got = file.Read(bytes.get(), front); file.Error() != 0) {
    FailOnFile(dict, file.Error());
  } else if (got < front) {
    size = front = got;  // it was cut meanwhile: read as what there is
  }
  dictionary::MainDictDirectory directory;
  if (!directory.Load(std::string_view(bytes.get(), front), size)) FailDamaged(dict, directory.Damage());
  // The chains are decoded in runs of bins, several runs side by side; each
  // run's lines go out as soon as those of the runs before it have, and
  // damage ends the list where it lies.
  constexpr std::size_t kRunBytes = std::size_t{16} << 10;
  const unsigned threads = workers.For(size, std::size_t{1} << 20);
  std::vector<int> edges{0};  // the runs' first bins
  std::vector<std::size_t> ends;  // where each run's chains end: the next run's first chain or the file's end
  std::uint64_t run_start = dictionary::kMainDataOffset;
  for (int bin = 0; bin < dictionary::kBinCount; ++bin) {
    const dictionary::ChainSpan span = directory.Chain(bin);
    if (span.start != 0 && span.start - run_start >= kRunBytes) {
      edges.push_back(bin);
      ends.push_back(static_cast<std::size_t>(span.start));
      run_start = span.start;
    }
  }
  edges.push_back(dictionary::kBinCount);
  ends.push_back(size);
  const std::size_t runs = edges.size() - 1;
  // Each thread takes the next run and keeps on with the one after; the
  // lines of a finished run wait until those of the runs before it are out.
  // A thread that is held up holds no one else up, for as long as the runs
  // waiting behind it are fewer than the window.
  const std::size_t window = 2 * std::size_t{threads};
  std::mutex lock;
  std::condition_variable moved;
  std::size_t read = front;  // the bytes read so far
  bool read_all = false;     // or the file ended early
  int read_error = 0;
  std::size_t next = 0;  // the run to take next
  std::size_t turn = 0;  // the run whose lines go out next
  bool writing = false;  // a thread is putting lines out
  bool stop = false;     // damage was met (or a read failed): nothing after it is listed
  std::vector<std::unique_ptr<LineBuffer>> done(runs), spare;
  std::vector<std::optional<dictionary::DictDamage>> found(runs);
  std::optional<dictionary::DictDamage> damage;
  // This thread reads the rest, in blocks while the others decode (all at
  // once when it is alone), and then decodes too.
  const auto read_rest = [&] {
    const std::size_t block = threads > 1 ? std::size_t{256} << 10 : size;
    for (std::size_t at = front; at < size;) {
      const std::size_t want = std::min(block, size - at);
      const std::size_t got = file.Read(bytes.get() + at, want);
      const std::lock_guard<std::mutex> hold(lock);
      if (file.Error() != 0) {
        read_error = file.Error();
        stop = true;
        break;
      }
      at += got;
      read = at;
      if (got < want) break;
      moved.notify_all();
    }
    const std::lock_guard<std::mutex> hold(lock);
    read_all = true;
    moved.notify_all();
  };
  const auto decode = [&](std::size_t thread) {
    // This thread reads (SideBySide runs work(0) here before any work a
    // thread was refused for): no one waits for bytes that no one reads.
    if (thread == 0) read_rest();
    for (;;) {
      std::size_t r = 0;
      std::size_t have = 0;
      std::unique_ptr<LineBuffer> out;
      {
        std::unique_lock<std::mutex> hold(lock);
        moved.wait(hold, [&] { return stop || next >= runs || next < turn + window; });
        if (stop || next >= runs) return;
        r = next++;
        if (spare.empty()) {
          out = std::make_unique<LineBuffer>();
        } else {
          out = std::move(spare.back());
          spare.pop_back();
        }
        moved.wait(hold, [&] { return stop || read_all || read >= ends[r]; });
        if (stop) return;
        have = read;
      }
      out->Clear();
      std::optional<dictionary::DictDamage> met;
      ListBins(directory, std::string_view(bytes.get(), have), edges[r], edges[r + 1], stored_bytes, *out, met);
      std::unique_lock<std::mutex> hold(lock);
      done[r] = std::move(out);
      found[r] = std::move(met);
      // One thread at a time puts out the runs that are next in order; the
      // others go on decoding meanwhile.
      if (writing) continue;
      writing = true;
      while (!stop && turn < runs && done[turn]) {
        std::unique_ptr<LineBuffer> lines = std::move(done[turn]);
        hold.unlock();
        Out(lines->Text());
        hold.lock();
        spare.push_back(std::move(lines));
        if (found[turn]) {
          stop = true;
          damage = std::move(found[turn]);
        }
        ++turn;
        moved.notify_all();
      }
      writing = false;
    }
  };
  // A thread that fails stops the others, which may be waiting for it.
  const auto work = [&](std::size_t thread) {
    try {
      decode(thread);
    } catch (...) {
      {
        const std::lock_guard<std::mutex> hold(lock);
        stop = true;
      }
      moved.notify_all();
      throw;
    }
  };
  workers.SideBySide(threads, work);
  if (damage) FailDamaged(dict, *damage);
  if (read_error != 0) FailOnFile(dict, read_error);
  if (const int code = file.Close(); code != 0) FailOnFile(dict, code);
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool
