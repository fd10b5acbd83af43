// The words of a main dictionary held whole, checked on several threads at
// once and kept as the coded forms of each bin, so that a program that must
// not answer before the check ends (an editor waits for its banner) starts
// soon and then looks words up by a binary search instead of a chain walk.
// The chains of the bins are independent: each thread decodes a run of
// bins, and the damage told is the one a single walk in bin order meets
// first.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/main_dict_decoder.h"
#include "spelling/decoded_forms.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

class CheckedWords {
 public:
  // Nothing when the whole file is sound (its words then kept); else its
  // first damage. threads 0: as many as the workers share a file of its
  // size among.
  std::optional<dictionary::DictDamage> Load(std::string_view file, WorkerThreads& workers, unsigned threads = 0);
  // Whether the dictionary holds the word as stored (folded).
  bool Holds(std::string_view folded) const;

 private:
  struct BinRecords {
    std::uint16_t run = 0;
    std::uint32_t first = 0, last = 0;  // forms [first, last) of the run
  };
  std::optional<dictionary::DictDamage> LoadBins(std::string_view file, const dictionary::MainDictDirectory& directory,
                                                 std::size_t run, int first, int last);
  std::vector<DecodedForms> runs_;  // the coded forms of each run of bins
  std::array<BinRecords, dictionary::kBinCount> bins_{};
};

}  // namespace dictionary_tool
