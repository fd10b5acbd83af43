// Short runs of bytes (coded forms, words) copied and compared a machine
// word at a time instead of byte by byte or through a library call, without
// touching any byte outside them.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dictionary {

// The n (below 8) bytes at `at` in the places a load of eight would put them
// on a little-endian machine, zero above them.
inline std::uint64_t LoadBelowEight(const std::uint8_t* at, std::size_t n) {
  if (n >= 4) {
    std::uint32_t low = 0, high = 0;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + n - 4, sizeof high);
    if constexpr (std::endian::native == std::endian::big) {
      low = __builtin_bswap32(low);
      high = __builtin_bswap32(high);
    }
    return low | std::uint64_t{high} << (8 * (n - 4));  // the bytes both hold alike
  }
  if (n == 0) return 0;
  return std::uint64_t{at[0]} | std::uint64_t{at[n / 2]} << (8 * (n / 2)) | std::uint64_t{at[n - 1]} << (8 * (n - 1));
}

// Copies n bytes (a few dozen at most, for speed) between runs that do not
// overlap.
inline void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n >= 8) {
    // Eight bytes a step, the last eight overlapping the ones before.
    for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, from + i, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// How many of the first n bytes of a and b are the same from the front.
inline std::size_t CommonPrefix(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t same = 0;
  auto first_difference = [](std::uint64_t differ) {
    return static_cast<std::size_t>(std::countr_zero(differ)) / 8;
  };
  for (; n - same >= 8; same += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a + same, sizeof x);
    std::memcpy(&y, b + same, sizeof y);
    if constexpr (std::endian::native == std::endian::big) {
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
    }
    if (x != y) return same + first_difference(x ^ y);
  }
  const std::size_t rest = n - same;
  const std::uint64_t differ = LoadBelowEight(a + same, rest) ^ LoadBelowEight(b + same, rest);
  return differ == 0 ? n : same + first_difference(differ);
}

}  // namespace dictionary
