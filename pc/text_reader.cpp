// Text files line by line, with the line ends and end-of-file byte of DOS.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "pc/files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {
namespace {

constexpr std::uint8_t kEndOfFile = 26;
constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

bool EndsLine(std::uint8_t c) { return c == '\r' || c == '\n' || c == kEndOfFile; }

// The high bit of each byte of v that is zero; a bit above the lowest one may
// be set wrongly, the lowest never is.
std::uint64_t ZeroBytes(std::uint64_t v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  return (v - kOnes) & ~v & (kOnes * 0x80);
}

#if defined(__SSE2__)
// Sixteen bytes a step while sixteen remain: the first CR, LF or byte 26
// met, else nullptr with `at` past the bytes looked at.
[[gnu::always_inline]] inline const std::uint8_t* FindInSixteens(const std::uint8_t*& at, const std::uint8_t* stop) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i eof = _mm_set1_epi8(static_cast<char>(kEndOfFile));
  for (; stop - at >= 16; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                       _mm_cmpeq_epi8(v, eof));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (bits != 0) return at + std::countr_zero(bits);
  }
  return nullptr;
}
#endif

// The first CR, LF or byte 26 in [at, stop), or stop. Lines are short and
// the bytes many: sixteen (or eight) are looked at in one step.
[[gnu::always_inline]] inline const std::uint8_t* FindLineEnd(const std::uint8_t* at, const std::uint8_t* stop) {
#if defined(__SSE2__)
  if (const std::uint8_t* found = FindInSixteens(at, stop); found != nullptr) return found;
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  for (; stop - at >= 8; at += 8) {
    std::uint64_t v = 0;
    std::memcpy(&v, at, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    const std::uint64_t found = ZeroBytes(v ^ (kOnes * '\r')) | ZeroBytes(v ^ (kOnes * '\n')) |
                                ZeroBytes(v ^ (kOnes * kEndOfFile));
    if (found != 0) return at + std::countr_zero(found) / 8;
  }
  while (at != stop && !EndsLine(*at)) ++at;
  return at;
}

// The same in whole steps of sixteen bytes only: stop also when the end lies
// in the last few bytes, which FindLineEnd then finds. The usual line keeps
// to few registers this way.
[[gnu::always_inline]] inline const std::uint8_t* FindLineEndInSteps(const std::uint8_t* at,
                                                                      const std::uint8_t* stop) {
#if defined(__SSE2__)
  const std::uint8_t* found = FindInSixteens(at, stop);
  return found != nullptr ? found : stop;
#else
  return FindLineEnd(at, stop);
#endif
}

}  // namespace

int TextReader::Open(std::string_view name) {
  begin_ = end_ = 0;
  error_ = 0;
  error_reported_ = false;
  eof_ = false;
  int result = file_.Open(name, OpenMode::kRead);
  if (result == 0 && buffer_.size() != kBufferSize) buffer_.resize(kBufferSize);
  taken_ = 0;
  FileFacts facts;
  if (result == 0 && (result = FactsOf(file_.Name(), facts)) != 0) file_.Close();
  bounded_ = result == 0 && !facts.regular;
  return result;
}

int TextReader::Peek() {
  if (begin_ < end_) return buffer_[begin_];
  if (eof_ || error_ != 0 || !file_.IsOpen()) return -1;
  begin_ = 0;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  taken_ += end_;
  if (bounded_ && taken_ > kUnplainLimit) {
    end_ = 0;
    error_ = EFBIG;
  } else if (end_ < buffer_.size()) {
    if (file_.Error() != 0) error_ = file_.Error();
    else if (end_ == 0) eof_ = true;
  }
  return begin_ < end_ ? buffer_[begin_] : -1;
}

bool TextReader::AtEndOfBuffer() {
  int next = Peek();
  // A failure not yet reported is not the end: the next ReadLine reports it.
  if (next < 0) return error_ == 0 || error_reported_;
  return next == kEndOfFile;
}

// Most lines lie whole in the buffer, ended by CR LF or LF: taken in one
// step. A failure met while filling the buffer is told with the line below.
[[gnu::always_inline]] inline const std::uint8_t* TextReader::WholeLineEnd() {
  if (begin_ >= end_ || error_ != 0) return nullptr;
  const std::uint8_t* stop = buffer_.data() + end_;
  const std::uint8_t* at = FindLineEndInSteps(buffer_.data() + begin_, stop);
  if (at != stop && *at != kEndOfFile && (*at == '\n' || at + 1 != stop)) return at;
  return nullptr;
}

// The line WholeLineEnd found, its end past.
[[gnu::always_inline]] inline std::string_view TextReader::TakeWholeLine(const std::uint8_t* at,
                                                                          std::size_t max_chars) {
  const std::uint8_t* start = buffer_.data() + begin_;
  const auto length = static_cast<std::size_t>(at - start);
  begin_ += length + 1;
  if (*at == '\r' && at[1] == '\n') ++begin_;
  return {reinterpret_cast<const char*>(start), std::min(length, max_chars)};
}

int TextReader::ReadLineView(std::string_view& line, std::size_t max_chars) {
  if (const std::uint8_t* at = WholeLineEnd(); at != nullptr) {
    line = TakeWholeLine(at, max_chars);
    return 0;
  }
  return SpillLine(line, max_chars);
}

// A line found whole cannot be the end: byte 26 ends no line.
bool TextReader::NextLineView(std::string_view& line, std::size_t max_chars, int& code) {
  if (const std::uint8_t* at = WholeLineEnd(); at != nullptr) {
    line = TakeWholeLine(at, max_chars);
    code = 0;
    return true;
  }
  return NextLineViewApart(line, max_chars, code);
}

bool TextReader::NextLineViewApart(std::string_view& line, std::size_t max_chars, int& code) {
  if (AtEnd()) return false;
  code = ReadLineView(line, max_chars);
  return true;
}

int TextReader::SpillLine(std::string_view& line, std::size_t max_chars) {
  const int code = ReadLine(spill_, max_chars);
  line = spill_;
  return code;
}

int TextReader::ReadLine(std::string& line, std::size_t max_chars) {
  if (const std::uint8_t* at = WholeLineEnd(); at != nullptr) {
    const std::string_view taken = TakeWholeLine(at, max_chars);
    line.assign(taken.data(), taken.size());
    return 0;
  }
  // The rest apart, so that the step above keeps to few registers.
  return [this, &line, max_chars]() __attribute__((noinline)) {
    line.clear();
    for (;;) {
      if (begin_ == end_ && Peek() < 0) break;
      // Scan the buffered bytes for the end of the line in one go.
      const std::uint8_t* start = buffer_.data() + begin_;
      const std::uint8_t* stop = buffer_.data() + end_;
      const std::uint8_t* at = FindLineEnd(start, stop);
      std::size_t length = static_cast<std::size_t>(at - start);
      if (line.size() < max_chars) {
        line.append(reinterpret_cast<const char*>(start), std::min(length, max_chars - line.size()));
      }
      begin_ += length;
      if (at == stop) continue;
      std::uint8_t ending = *at;
      if (ending == kEndOfFile) break;  // stays, so AtEnd sees it
      ++begin_;
      if (ending == '\r' && Peek() == '\n') ++begin_;
      break;
    }
    if (error_ != 0) {
      error_reported_ = true;
      return error_;
    }
    return 0;
  }();
}

int TextReader::Close() {
  begin_ = end_ = 0;
  eof_ = false;
  return file_.Close();
}

std::int64_t TextReader::Size() { return file_.IsOpen() ? file_.Size() : -1; }

}  // namespace pc
