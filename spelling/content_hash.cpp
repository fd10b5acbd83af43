#include "spelling/content_hash.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dictionary_tool {
namespace {

// Eight 64-bit lanes take a stripe of 64 bytes at a time, each adding its
// word to its neighbour and the product of its two halves (mixed with a
// key that differs from stripe to stripe) to itself; every 16 stripes the
// lanes are scrambled, so that neither stripes nor blocks may change places
// unseen. The lanes are independent: the machine works on several at once
// (two a step with SSE2), about a fifth of an instruction a byte.
constexpr std::size_t kStripe = 64, kStripesPerBlock = 16, kBlock = kStripe * kStripesPerBlock;
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull;
constexpr std::uint32_t kScrambler = 0x9E3779B1u;

constexpr std::array<std::uint64_t, 8 + kStripesPerBlock + 16> MakeKey() {
  std::array<std::uint64_t, 8 + kStripesPerBlock + 16> key{};
  std::uint64_t x = 0x51ED270B27D4EB2Full;
  for (std::uint64_t& k : key) {
    x += kP1;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    k = z ^ (z >> 31);
  }
  return key;
}
constexpr auto kKey = MakeKey();

// The lanes after a stripe; `key` the stripe's eight key words.
void Accumulate(std::uint64_t* acc, const char* p, const std::uint64_t* key) {
#if defined(__SSE2__)
  for (int i = 0; i < 4; ++i) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc) + i);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + i);
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key) + i);
    const __m128i dk = _mm_xor_si128(d, k);
    const __m128i high = _mm_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1));
    a = _mm_add_epi64(a, _mm_mul_epu32(dk, high));
    a = _mm_add_epi64(a, _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc) + i, a);
  }
#else
  for (int i = 0; i < 8; ++i) {
    std::uint64_t d;
    std::memcpy(&d, p + 8 * i, 8);
    const std::uint64_t dk = d ^ key[i];
    acc[i ^ 1] += d;
    acc[i] += (dk & 0xFFFFFFFFu) * (dk >> 32);
  }
#endif
}

// A whole block's stripes, the lanes kept in registers.
void AccumulateBlock(std::uint64_t* acc, const char* p) {
#if defined(__SSE2__)
  __m128i a[4];
  for (int i = 0; i < 4; ++i) a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc) + i);
  for (std::size_t s = 0; s < kStripesPerBlock; ++s) {
    const std::uint64_t* key = &kKey[s];
    for (int i = 0; i < 4; ++i) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + s * kStripe) + i);
      const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key) + i);
      const __m128i dk = _mm_xor_si128(d, k);
      const __m128i high = _mm_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1));
      a[i] = _mm_add_epi64(a[i], _mm_mul_epu32(dk, high));
      a[i] = _mm_add_epi64(a[i], _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2)));
    }
  }
  for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(acc) + i, a[i]);
#else
  for (std::size_t s = 0; s < kStripesPerBlock; ++s) Accumulate(acc, p + s * kStripe, &kKey[s]);
#endif
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_HASH_AVX2 1
#include <immintrin.h>
// The same block with AVX2: four lanes a step instead of two, the same sums.
__attribute__((target("avx2"))) void AccumulateBlockAvx2(std::uint64_t* acc, const char* p) {
  __m256i a[2];
  for (int i = 0; i < 2; ++i) a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc) + i);
  for (std::size_t s = 0; s < kStripesPerBlock; ++s) {
    const std::uint64_t* key = &kKey[s];
    for (int i = 0; i < 2; ++i) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + s * kStripe) + i);
      const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key) + i);
      const __m256i dk = _mm256_xor_si256(d, k);
      const __m256i high = _mm256_shuffle_epi32(dk, _MM_SHUFFLE(0, 3, 0, 1));
      a[i] = _mm256_add_epi64(a[i], _mm256_mul_epu32(dk, high));
      a[i] = _mm256_add_epi64(a[i], _mm256_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2)));
    }
  }
  for (int i = 0; i < 2; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc) + i, a[i]);
}
#endif

void Scramble(std::uint64_t* acc, const std::uint64_t* key) {
  for (int i = 0; i < 8; ++i) {
    std::uint64_t a = acc[i];
    a ^= a >> 47;
    a ^= key[i];
    acc[i] = a * kScrambler;
  }
}

std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t Avalanche(std::uint64_t h) {
  h ^= h >> 37;
  h *= 0x165667919E3779F9ull;
  h ^= h >> 32;
  return h;
}

std::uint64_t Merge(const std::uint64_t* acc, const std::uint64_t* key, std::uint64_t start) {
  std::uint64_t h = start;
  for (std::size_t i = 0; i < 8; i += 2) h += Fold(acc[i] ^ key[i], acc[i + 1] ^ key[i + 1]);
  return Avalanche(h);
}

}  // namespace

ContentHash HashContent(std::string_view bytes) {
  alignas(16) std::uint64_t acc[8] = {kP3, kP1, kP2, 0 - kP3, kP1 ^ kP2, kP2 ^ kP3, 0 - kP1, kP3 ^ kP1};
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t at = 0;
#if defined(QV_HASH_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
#else
  constexpr bool avx2 = false;
#endif
  for (; at + kBlock <= n; at += kBlock) {
#if defined(QV_HASH_AVX2)
    if (avx2) {
      AccumulateBlockAvx2(acc, p + at);
    } else {
      AccumulateBlock(acc, p + at);
    }
#else
    (void)avx2;
    AccumulateBlock(acc, p + at);
#endif
    Scramble(acc, &kKey[kStripesPerBlock]);
  }
  std::size_t s = 0;
  for (; at + kStripe <= n; at += kStripe, ++s) Accumulate(acc, p + at, &kKey[s]);
  // The last part of a stripe, made whole with zeros (the length tells it
  // from a file that has them), under a key of its own.
  alignas(16) char last[kStripe] = {};
  std::memcpy(last, p + at, n - at);
  Accumulate(acc, last, &kKey[kStripesPerBlock + 8]);
  const std::uint64_t length = static_cast<std::uint64_t>(n);
  ContentHash h;
  h.low = Merge(acc, &kKey[0], length * kP1);
  h.high = Merge(acc, &kKey[kStripesPerBlock], ~length * kP2);
  return h;
}

std::string ContentHash::Hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(32, '0');
  for (std::size_t i = 0; i < 16; ++i) {
    out[i] = kDigits[(high >> (60 - 4 * i)) & 15];
    out[16 + i] = kDigits[(low >> (60 - 4 * i)) & 15];
  }
  return out;
}

}  // namespace dictionary_tool
