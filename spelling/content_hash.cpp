#include "spelling/content_hash.h"

#include <cstring>

namespace dictionary_tool {
namespace {

// Four independent lanes of 8 bytes a step (the multiplies of one do not
// wait for another's), mixed as xxHash64 mixes them.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                        kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
std::uint64_t Load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
std::uint64_t Round(std::uint64_t acc, std::uint64_t input) { return Rotl(acc + input * kP2, 31) * kP1; }
std::uint64_t Avalanche(std::uint64_t h) {
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

}  // namespace

ContentHash HashContent(std::string_view bytes) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  std::uint64_t v[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    for (int k = 0; k < 4; ++k) v[k] = Round(v[k], Load64(p + i + 8 * k));
  }
  std::uint64_t tail[4] = {};
  std::memcpy(tail, p + i, n - i);
  for (int k = 0; k < 4; ++k) v[k] = Round(v[k], tail[k] ^ kP5);
  const std::uint64_t length = static_cast<std::uint64_t>(n) * kP4;
  ContentHash h;
  h.low = Avalanche(Rotl(v[0], 1) + Rotl(v[1], 7) + Rotl(v[2], 12) + Rotl(v[3], 18) + length);
  h.high = Avalanche((v[0] ^ Rotl(v[2], 29)) * kP3 + (v[1] ^ Rotl(v[3], 41)) * kP5 + length + kP1);
  return h;
}

std::string ContentHash::Hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    out[static_cast<std::size_t>(i)] = kDigits[(high >> (60 - 4 * i)) & 15];
    out[static_cast<std::size_t>(16 + i)] = kDigits[(low >> (60 - 4 * i)) & 15];
  }
  return out;
}

}  // namespace dictionary_tool
