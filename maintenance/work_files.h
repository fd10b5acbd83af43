// The work files of the external sort and the sorted word list they end in.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dictionary_change/sort_record.h"
#include "pc/files.h"

namespace maintenance {

inline constexpr int kWorkFileCount = 10;
inline constexpr int kBinsPerWorkFile = 410;
inline constexpr std::uint32_t kTenFileThreshold = 40000;  // change-file bytes
inline constexpr char kSortedListName[] = "$$WORK$$.SRT";
// A sort record: length byte, bin high and low byte, coded form.
inline constexpr std::size_t kMaxRecordLength = dictionary_change::kMaxSortRecordLength;
inline constexpr std::size_t kMaxRecordCodedLength = dictionary_change::kMaxSortRecordCodedLength;

// "$$SORT$$." and the digit of the index.
std::string WorkFileName(int index);

struct WorkFile {
  std::string name;
  bool open = false;
  pc::File file;
  std::unique_ptr<pc::BufferedWriter> writer;
  std::uint16_t record_count = 0;  // wraps, as the sort expects
};

std::array<WorkFile, kWorkFileCount>& WorkFiles();
int WorkFilesInUse();
void SetWorkFilesInUse(int count);

struct SortedList {
  pc::File file;
  std::unique_ptr<pc::BufferedWriter> writer;
};
SortedList& TheSortedList();

void ResetWorkFiles();

// Phases of the external sort.
void DistributeWords();
void SortWorkFiles();

}  // namespace maintenance
