// Any bytes as the lines of a change file: the words they give, coded and
// sorted the way the passes sort them, come out complete and in order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/word_coding.h"
#include "dictionary_change/sort_record.h"
#include "dictionary_change/word_normalisation.h"
#include "maintenance/sort_engine.h"
#include "maintenance/work_files.h"

namespace {

// SortRecords takes plain functions without arguments, so Input and Output share their state
// through these globals. One process runs many inputs, so each call must empty what the last one
// left.
std::vector<std::vector<std::uint8_t>> records;
std::size_t given = 0;
std::vector<std::uint8_t> previous;
std::size_t taken = 0;

bool Input() {
  for (const auto& r : records)
    if (!maintenance::PutRecord(r.data())) return false;
  return true;
}

void Output() {
  // Byte 0 counts the bytes after it, so a record is at most 1 + 255 = 256 bytes long.
  std::uint8_t record[256];
  while (maintenance::GetRecord(record)) {
    std::vector<std::uint8_t> current(record, record + record[0] + 1);
    // Equal neighbours pass, since a word given twice stays as two records here; only a step
    // backwards traps.
    if (!previous.empty() && maintenance::VariableRecordLess(current.data(), previous.data())) __builtin_trap();
    previous = std::move(current);
    ++taken;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  records.clear();
  previous.clear();
  taken = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  // The cap of 5000 keeps the count well inside the 16 bits it is cast to below. A CR LF pair
  // yields an empty piece between its two bytes, which the empty test drops.
  while (at <= text.size() && records.size() < 5000) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    // Only the copy is cut to the limit: the next search starts after the line end, so the tail of
    // a long line never becomes a word.
    std::string word = text.substr(at, std::min(end - at, dictionary_change::kLineCharacters));
    at = end + 1;
    dictionary_change::StripBlanksInPlace(word);
    if (word.empty()) continue;
    dictionary_change::LowerWordInPlace(word);
    if (const int bin = dictionary::WordBin(word); bin < 0 || bin >= dictionary::kBinCount) __builtin_trap();
    std::uint8_t made[dictionary_change::kSortRecordBuffer];
    const std::size_t size = dictionary_change::MakeSortRecord(word, made);
    std::vector<std::uint8_t> record(made, made + size);
    records.push_back(std::move(record));
  }
  given = records.size();
  const std::uint8_t error = maintenance::SortRecords(static_cast<std::uint16_t>(given), 0, Input,
                                                      maintenance::VariableRecordLess, Output);
  // The order check alone would miss lost records, hence the comparison of the two counts.
  if (error != maintenance::kSortDone || taken != given) __builtin_trap();
  return 0;
}
