#include "spelling/code_page_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace dictionary_tool {
namespace {

// Into a buffer of just the room it may take (a sanitizer run sees a store
// past it), the same bytes as the appending form.
void ExpectAsAppended(const std::string& text) {
  const std::size_t room = (text.size() + 1) * kUtf8Room;
  const auto buffer = std::make_unique<char[]>(room);
  char* const end = PutUtf8Of(text, buffer.get());
  std::string appended;
  AppendUtf8Of(text, appended);
  EXPECT_EQ(std::string(buffer.get(), static_cast<std::size_t>(end - buffer.get())), appended) << ::testing::PrintToString(text);
}

TEST(CodePageTextTest, PutGivesWhatAppendGives) {
  ExpectAsAppended("");
  for (int b = 0; b < 256; ++b) ExpectAsAppended(std::string(1, static_cast<char>(b)));
  // Plain runs of every length with one byte of each kind at each place:
  // the edges of the eight-byte steps and of the plain range.
  const char odd[] = {'\0', '\x1F', ' ', '~', '\x7F', '\x80', '\x86', '\xFF'};
  for (std::size_t n = 1; n <= 50; ++n) {
    const std::string plain(n, 'q');
    ExpectAsAppended(plain);
    for (std::size_t at = 0; at < n; ++at)
      for (const char c : odd) {
        std::string text = plain;
        text[at] = c;
        ExpectAsAppended(text);
      }
  }
  std::mt19937 random(865);
  for (int i = 0; i < 2000; ++i) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, 50)(random), 'a');
    for (char& c : text) c = static_cast<char>(random() % 4 == 0 ? random() % 256 : 'a' + random() % 26);
    ExpectAsAppended(text);
  }
}

}  // namespace
}  // namespace dictionary_tool
