// Any bytes as a main dictionary: the check on several threads ends with the
// verdict, the offset and the reason of a walk in bin order, and a sound
// file's words are all held.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/checked_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const dictionary::WalkResult walk = dictionary::WalkMainDict(bytes);
  std::vector<std::string> words;
  (void)dictionary::WalkMainDict(bytes, [&](int, std::string_view, std::string_view w) { words.emplace_back(w); });
  dictionary_tool::WorkerThreads workers(3);
  for (const unsigned threads : {1U, 3U}) {
    dictionary_tool::CheckedWords checked;
    const auto damage = checked.Load(bytes, workers, threads);
    if (damage.has_value() == walk.ok) __builtin_trap();
    if (damage && (damage->offset != walk.damage.offset || damage->what != walk.damage.what)) __builtin_trap();
    if (!damage)
      for (const std::string& w : words)
        if (!checked.Holds(w)) __builtin_trap();
  }
  return 0;
}
