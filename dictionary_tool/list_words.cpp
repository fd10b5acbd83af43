// qvdict list: every word in the dictionary's own order.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "dictionary/main_dict_decoder.h"
#include "dictionary_tool/code_page_text.h"
#include "dictionary_tool/commands.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/plain_paths.h"
#include "dictionary_tool/tool_io.h"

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
void ListBins(const LoadedDictionary& dictionary, int from, int to, bool stored_bytes, LineBuffer& out,
              std::optional<dictionary::DictDamage>& damage) {
  const std::string_view file = dictionary.Bytes();
  for (int bin = from; bin < to; ++bin) {
    const dictionary::ChainSpan span = dictionary.Directory().Chain(bin);
    if (span.start == 0) continue;
    dictionary::ChainDecoder chain(span, file.substr(static_cast<std::size_t>(span.start)));
    for (;;) {
      const dictionary::ChainDecoder::Step step = chain.Next();
      if (step == dictionary::ChainDecoder::Step::kEnd) break;
      if (step == dictionary::ChainDecoder::Step::kDamaged) {
        damage = chain.Damage();
        return;
      }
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
    }
  }
}

}  // namespace

int ListWords(const std::string& dict, bool stored_bytes) {
  const LoadedDictionary dictionary(dict);
  // The chains are decoded in runs of bins, several runs side by side; each
  // run's lines go out as soon as those of the runs before it have, and
  // damage ends the list where it lies.
  constexpr std::size_t kRunBytes = std::size_t{16} << 10;
  const std::size_t size = dictionary.Bytes().size();
  const unsigned threads = WorkerThreads(size, std::size_t{1} << 20);
  std::vector<int> edges{0};  // the runs' first bins
  std::uint64_t run_start = dictionary::kMainDataOffset;
  for (int bin = 0; bin < dictionary::kBinCount; ++bin) {
    const dictionary::ChainSpan span = dictionary.Directory().Chain(bin);
    if (span.start != 0 && span.start - run_start >= kRunBytes) {
      edges.push_back(bin);
      run_start = span.start;
    }
  }
  edges.push_back(dictionary::kBinCount);
  const std::size_t runs = edges.size() - 1;
  // Each thread takes the next run and keeps on with the one after; the
  // lines of a finished run wait until those of the runs before it are out.
  // A thread that is held up holds no one else up, for as long as the runs
  // waiting behind it are fewer than the window.
  const std::size_t window = 2 * std::size_t{threads};
  std::mutex lock;
  std::condition_variable moved;
  std::size_t next = 0;  // the run to take next
  std::size_t turn = 0;  // the run whose lines go out next
  bool writing = false;  // a thread is putting lines out
  bool stop = false;     // damage was met: nothing after it is listed
  std::vector<std::unique_ptr<LineBuffer>> done(runs), spare;
  std::vector<std::optional<dictionary::DictDamage>> found(runs);
  std::optional<dictionary::DictDamage> damage;
  const auto work = [&](std::size_t) {
    for (;;) {
      std::size_t r = 0;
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
      }
      out->Clear();
      std::optional<dictionary::DictDamage> met;
      ListBins(dictionary, edges[r], edges[r + 1], stored_bytes, *out, met);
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
  SideBySide(threads, work);
  if (damage) FailDamaged(dict, *damage);
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool
