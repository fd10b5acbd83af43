// qvdict list: every word in the dictionary's own order.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "dictionary/bin_runs.h"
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
  // Room for `size` bytes, taken now.
  void Reserve(std::size_t size) {
    if (size > size_) Grow(size);
  }
  // Room for one more line at End, at least.
  char* End() {
    if (size_ - used_ < kLineRoom) Grow(std::max<std::size_t>(2 * size_, std::size_t{1} << 18));
    return data_.get() + used_;
  }
  void Took(char* end) { used_ = static_cast<std::size_t>(end - data_.get()); }

 private:
  void Grow(std::size_t size) {
    auto bigger = std::make_unique_for_overwrite<char[]>(size);
    if (used_ > 0) std::memcpy(bigger.get(), data_.get(), used_);
    data_ = std::move(bigger);
    size_ = size;
  }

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
  // tell the runs; each run reads its own chains.
  std::size_t front = std::min(size, dictionary::kMainDataOffset + 1);
  if (const std::size_t got = file.Read(bytes.get(), front); file.Error() != 0) {
    FailOnFile(dict, file.Error());
  } else if (got < front) {
    size = front = got;  // it was cut meanwhile: read as what there is
  }
  dictionary::MainDictDirectory directory;
  if (!directory.Load(std::string_view(bytes.get(), front), size)) FailDamaged(dict, directory.Damage());
  // The chains are read and decoded in runs of bins, one stretch of the
  // file each, several side by side; each run's lines go out in one piece as
  // soon as those of the runs before it have, and damage ends the list where
  // it lies. Sixteen runs a thread keep a thread that is held up from
  // holding the others up for long (four or eight were measured slower);
  // runs of at most about kMostRunBytes keep the lines waiting to go out few.
  constexpr std::size_t kMostRunBytes = std::size_t{256} << 10;
  const unsigned threads = workers.For(size, std::size_t{1} << 20);
  const std::vector<int> edges =
      dictionary::BinRunBounds(directory, size, std::max<std::size_t>(16 * std::size_t{threads}, size / kMostRunBytes + 1));
  const std::size_t runs = edges.size() - 1;
  // Where each run's bytes begin: its first chain, or where the next run's
  // begin when it has none; then the file's end.
  std::vector<std::size_t> from(runs + 1, size);
  {
    std::uint64_t later = size;
    std::size_t r = runs;
    for (int bin = dictionary::kBinCount - 1; bin >= 0 && r > 0; --bin) {
      if (const std::uint64_t start = directory.Chain(bin).start; start != 0) later = start;
      if (bin == edges[r - 1]) from[--r] = std::max(front, static_cast<std::size_t>(later));
    }
    from[0] = front;
  }
  // Each thread takes the next run and keeps on with the one after; the
  // lines of a finished run wait until those of the runs before it are out,
  // for as long as the runs waiting are fewer than the window.
  const std::size_t window = 2 * std::size_t{threads};
  struct Finished {
    std::unique_ptr<LineBuffer> lines;  // none: not yet
    std::optional<dictionary::DictDamage> damage;
    int read_error = 0;
  };
  std::mutex lock;
  std::condition_variable moved;
  std::size_t next = 0;  // the run to take next
  std::size_t turn = 0;  // the run whose lines go out next
  bool writing = false;  // a thread is putting lines out
  bool stop = false;     // damage was met (or a read failed): nothing after it is listed
  std::vector<Finished> done(runs);
  // Every buffer a run will need, made here: the threads then neither map
  // nor unmap memory, which would hold up the others' first touches of
  // theirs. A run's lines mostly take under four times its bytes.
  std::vector<std::unique_ptr<LineBuffer>> spare(std::min(runs, window));
  std::size_t most_bytes = 0;
  for (std::size_t r = 0; r < runs; ++r) most_bytes = std::max(most_bytes, from[r + 1] - from[r]);
  for (auto& buffer : spare) {
    buffer = std::make_unique<LineBuffer>();
    buffer->Reserve(4 * most_bytes + kLineRoom);
  }
  std::optional<dictionary::DictDamage> damage;
  int read_error = 0;
  const auto decode = [&] {
    for (;;) {
      std::size_t r = 0;
      std::unique_ptr<LineBuffer> out;
      {
        std::unique_lock<std::mutex> hold(lock);
        moved.wait(hold, [&] { return stop || next >= runs || next < turn + window; });
        if (stop || next >= runs) return;
        r = next++;
        if (!spare.empty()) {
          out = std::move(spare.back());
          spare.pop_back();
        }
      }
      if (!out) out = std::make_unique<LineBuffer>();
      Finished finished;
      // Bytes the file no longer has (it was cut meanwhile) cut the chains
      // that would lie in them.
      const std::size_t got = file.ReadAt(bytes.get() + from[r], from[r + 1] - from[r], from[r], finished.read_error);
      out->Clear();
      if (finished.read_error == 0) {
        ListBins(directory, std::string_view(bytes.get(), from[r] + got), edges[r], edges[r + 1], stored_bytes, *out,
                 finished.damage);
      }
      finished.lines = std::move(out);
      std::unique_lock<std::mutex> hold(lock);
      done[r] = std::move(finished);
      // One thread at a time puts out the runs that are next in order; the
      // others go on decoding meanwhile.
      if (writing) continue;
      writing = true;
      while (!stop && turn < runs && done[turn].lines) {
        Finished lines = std::move(done[turn]);
        hold.unlock();
        if (lines.read_error == 0) Out(lines.lines->Text());
        hold.lock();
        spare.push_back(std::move(lines.lines));
        if (lines.read_error != 0) {
          stop = true;
          read_error = lines.read_error;
        } else if (lines.damage) {
          stop = true;
          damage = std::move(lines.damage);
        }
        ++turn;
        moved.notify_all();
      }
      writing = false;
    }
  };
  // A thread that fails stops the others, which may be waiting for it.
  const auto work = [&](std::size_t) {
    try {
      decode();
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
