// Damaged and forged index files: the first byte chooses whether the rest
// is read as it is, or with a header made to fit it (its hashes right, so
// that the checks of the numbers behind them are reached). A file that is
// taken must serve searches without a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "spelling/suggest/index_file.h"
#include "spelling/suggestions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace dictionary_tool;
  const suggest::DictionaryKey key{{0x1234, 0x5678}, 4096};
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) bytes = suggest::ResealedIndexFile(bytes, key);
  // Mapped files start on a page: the copy is aligned as they are.
  auto held = std::shared_ptr<std::uint64_t[]>(new std::uint64_t[bytes.size() / 8 + 1]);
  if (!bytes.empty()) std::memcpy(held.get(), bytes.data(), bytes.size());
  const std::string_view file(reinterpret_cast<const char*>(held.get()), bytes.size());
  suggest::IndexFileVerdict verdict{};
  std::unique_ptr<suggest::IndexData> index = suggest::IndexOfFile(file, key, held, {}, verdict);
  if ((index != nullptr) != (verdict == suggest::IndexFileVerdict::kSound)) __builtin_trap();
  if (!index) return 0;
  const SuggestionIndex suggestions(std::move(index));
  for (const char* typed : {"recieve", "a", "teh", "zzzzzzzz"}) {
    if (SuggestWords(suggestions, typed, 5).size() > 5) __builtin_trap();
    (void)suggestions.Holds(typed);
  }
  return 0;
}
