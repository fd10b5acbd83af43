// The words a damaged main dictionary still holds whole, taken out of it.
//
// Each chain is decoded with every check of a sound file's and kept up to
// its first damage. A chain is found where its directory entry says, when
// its first word belongs to that bin and the byte before it ends a chain;
// and, since chains lie one after the other in ascending bins, also where
// the chain before it ends: a chain whose directory entry is damaged (or
// lost, as in a file whose writer was stopped before its directory) is
// found by its place. Past a chain that cannot be read to its end, the next
// chain the directory names is where reading goes on.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/main_dict_decoder.h"

namespace dictionary {

struct SalvagedBin {
  int bin = 0;
  std::uint64_t words_kept = 0;  // the words before the damage
};

// Bytes between chains read that belong to none of them.
struct UnreadStretch {
  std::uint64_t from = 0, to = 0;  // to: the first byte read again
  int after_bin = -1;  // the bin of the chain read last before them (-1: none)
  bool from_damage = false;  // they start at the damage in that chain
};

struct SalvageResult {
  // So little of the header is a main dictionary's that the file is taken
  // for something else: nothing was read.
  bool not_a_dictionary = false;
  // The header differs from a main dictionary's in a few bytes: read as one.
  bool header_damaged = false;
  // The file ends inside its directory: no chain is left.
  bool directory_cut = false;
  std::uint64_t words = 0;
  // Chains that could not be read to their end (some of their words may be
  // kept), and bins whose directory entry names bytes that no chain read
  // holds (beyond a cut, or inside an unread stretch), in bin order.
  std::vector<SalvagedBin> unread_bins;
  std::vector<UnreadStretch> unread_stretches;
  // Whether every chain was read to its end and every byte belongs to one:
  // then the words are all the file holds.
  bool Whole() const { return !directory_cut && unread_bins.empty() && unread_stretches.empty(); }
};

// The visitor sees the words kept, in dictionary order (ascending bins, each
// chain in its own order): what a writer takes as it is.
SalvageResult SalvageMainDict(std::string_view file, const MainDictVisitor& visit);

}  // namespace dictionary
