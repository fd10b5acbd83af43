// Any bytes as a main dictionary: the check on several threads ends with the
// verdict, the offset and the reason of a walk in bin order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary_tool/parallel_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const dictionary::WalkResult walk = dictionary::WalkMainDict(bytes);
  for (const unsigned threads : {1U, 3U}) {
    const auto damage = dictionary_tool::FirstDamage(bytes, threads);
    if (damage.has_value() == walk.ok) __builtin_trap();
    if (damage && (damage->offset != walk.damage.offset || damage->what != walk.damage.what)) __builtin_trap();
  }
  return 0;
}
