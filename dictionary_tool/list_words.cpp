// qvdict list: every word in the dictionary's own order.
#include <algorithm>
#include <atomic>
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

// The words of the chains of bins [from, to) as lines, up to the first
// damage (which `damage` then holds).
void ListBins(const LoadedDictionary& dictionary, int from, int to, bool stored_bytes, std::string& out,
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
      if (stored_bytes) {
        out.append(chain.Word());
      } else {
        AppendUtf8Of(chain.Word(), out);
      }
      out += '\n';
    }
  }
}

}  // namespace

int ListWords(const std::string& dict, bool stored_bytes) {
  const LoadedDictionary dictionary(dict);
  // The chains are decoded in runs of bins, several runs side by side;
  // damage ends the list where it lies.
  constexpr std::size_t kRunBytes = std::size_t{64} << 10;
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
  // Each thread takes the next run not taken; the lines of all runs are
  // held (about the size of the words) and go out in order.
  std::vector<std::string> out(runs);
  std::vector<std::optional<dictionary::DictDamage>> damage(runs);
  std::atomic<std::size_t> next{0};
  const auto work = [&](std::size_t) {
    for (std::size_t r; (r = next.fetch_add(1)) < runs;)
      ListBins(dictionary, edges[r], edges[r + 1], stored_bytes, out[r], damage[r]);
  };
  SideBySide(threads, work);
  for (std::size_t r = 0; r < runs; ++r) {
    Out(out[r]);
    if (damage[r]) FailDamaged(dict, *damage[r]);
    out[r] = std::string();
  }
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool
