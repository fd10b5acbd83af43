/*
 * Hands out a file block by block and, unless the caller named the encoding, settles it at the
 * first block with a byte above 127. Judging may read ahead; the file is then set back, or, where
 * it cannot seek, the bytes read ahead go to a temporary file that later reads come from. Open
 * comes before Append.
 */
#include "spelling/text_blocks.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dictionary_tool {
namespace {

// Gathers the bits of eight bytes at a time and tests the top bit of each once at the end; of 11
// bytes, the last three are added singly. memcpy is used as the bytes may lie unaligned.
bool HasHighByte(std::string_view bytes) {
  std::uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t v = 0;
    std::memcpy(&v, bytes.data() + i, sizeof v);
    high |= v;
  }
  for (; i < bytes.size(); ++i) high |= static_cast<std::uint8_t>(bytes[i]);
  return (high & 0x8080808080808080u) != 0;
}

}  // namespace

TextBlocks::~TextBlocks() {
  if (spool_ != nullptr) std::fclose(spool_);
}

int TextBlocks::Open(const std::string& name, std::optional<dictionary_change::Encoding> encoding) {
  if (encoding) {
    decided_ = true;
    encoding_ = *encoding;
  }
  return file_.Open(name == "-" ? "/dev/stdin" : name, pc::OpenMode::kRead);
}

std::size_t TextBlocks::ReadSome(char* into, std::size_t count, int& error) {
  if (spool_ == nullptr) {
    const std::size_t got = file_.Read(into, count);
    error = file_.Error();
    return got;
  }
  const std::size_t got = std::fread(into, 1, count, spool_);
  error = std::ferror(spool_) ? EIO : 0;
  return got;
}

// On an error the bytes that did arrive stay in `text`; at the end of the file it returns 0 and
// adds nothing.
int TextBlocks::Append(std::string& text) {
  const std::size_t at = text.size();
  text.resize(at + kBlockBytes);
  int error = 0;
  const std::size_t got = ReadSome(text.data() + at, kBlockBytes, error);
  text.resize(at + got);
  if (error != 0) return error;
  if (!decided_ && HasHighByte(std::string_view(text).substr(at))) return Judge(std::string_view(text).substr(at));
  return 0;
}

int TextBlocks::Judge(std::string_view block) {
  decided_ = true;
  // The bytes before were ASCII, which changes nothing of the judgement.
  dictionary_change::EncodingDetector detector(false);
  detector.Feed(block);
  // Taken before reading ahead, as the place to return to; seeking to it now only tests whether
  // the file can seek.
  const std::int64_t resume = file_.Position();
  const bool seekable = resume >= 0 && file_.Seek(static_cast<std::uint64_t>(resume)) == 0;
  if (!seekable) {
    spool_ = std::tmpfile();
    if (spool_ == nullptr) return errno != 0 ? errno : EIO;
  }
  std::vector<char> ahead(kBlockBytes);
  while (!detector.Settled()) {
    const std::size_t got = file_.Read(ahead.data(), ahead.size());
    if (file_.Error() != 0) return file_.Error();
    if (got == 0) break;
    detector.Feed(std::string_view(ahead.data(), got));
    if (!seekable && std::fwrite(ahead.data(), 1, got, spool_) != got) return errno != 0 ? errno : EIO;
  }
  judgement_ = detector.Judgement();
  encoding_ = judgement_->encoding;
  if (!seekable) {
    if (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0) return errno != 0 ? errno : EIO;
    return 0;
  }
  return file_.Seek(static_cast<std::uint64_t>(resume));
}

}  // namespace dictionary_tool
