#include "dictionary/form_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dictionary/word_coding.h"

namespace dictionary {
namespace {

// The whole check the decoder stands in for: decode, encode again, compare.
bool SomeWordsForm(const std::string& form) {
  const std::string word = DecodeWord(form);
  return !word.empty() && EncodeWord(word) == form;
}

const std::uint8_t* Of(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// One form through the decoder against the whole check: the same verdict,
// and for a word's form the same word and bin.
void ExpectAsTheWholeCheck(FormDecoder& decoder, const std::string& form, std::size_t shared) {
  const bool ok = decoder.Decode(Of(form), form.size(), shared);
  ASSERT_EQ(ok, SomeWordsForm(form)) << ::testing::PrintToString(form) << " shared " << shared;
  if (!ok) return;
  EXPECT_EQ(decoder.Word(), DecodeWord(form));
  EXPECT_EQ(decoder.Bin(), WordBin(decoder.Word()));
}

TEST(FormDecoderTest, EveryFormOfUpToTwoBytesAsTheWholeCheck) {
  FormDecoder decoder;
  for (int a = 0; a < 256; ++a) {
    ExpectAsTheWholeCheck(decoder, std::string(1, static_cast<char>(a)), 0);
    for (int b = 0; b < 256; ++b) {
      const std::string form{static_cast<char>(a), static_cast<char>(b)};
      // From scratch, and on from the one-byte form before it.
      ExpectAsTheWholeCheck(decoder, form, 0);
      FormDecoder after;
      after.Decode(Of(form), 1, 0);
      ExpectAsTheWholeCheck(after, form, 1);
    }
  }
}

TEST(FormDecoderTest, TheEdgesOfAForm) {
  struct Case {
    std::string form;
    bool word;
  };
  const Case cases[] = {
      {std::string(25, '\0'), true},             // fifty e's
      {std::string(25, '\0') + "\xF0", false},   // fifty-one
      {std::string(24, '\0') + "\xF0", true},    // forty-nine and the filler
      {std::string(31, '\0'), false},            // sixty-two
      {"\xFF\x41", true},                        // A, outside the alphabet
      {"\xFF\x61", false},                       // a, which has a shorter code
      {"\xFF", false},                           // the escape's byte missing
      {"\x0F\xFF", false},                       // 0xE0, then an escape cut short
      {"\x0F\xF4", true},                        // 0xE0, t and the filler
      {"\xC0", false},                           // e and a lone 12 where the filler belongs
      {"\x0C", true},                            // g
      {"\xF0", true},                            // e and the filler
  };
  for (const Case& c : cases) {
    FormDecoder decoder;
    EXPECT_EQ(decoder.Decode(Of(c.form), c.form.size(), 0), c.word) << ::testing::PrintToString(c.form);
    ExpectAsTheWholeCheck(decoder, c.form, 0);
  }
}

// Chains of forms as a dictionary holds them: each shares a front with the
// one before (as far as the writer shares, or less, or more), some are
// damaged, and some records are taken on trust (Forget). Each verdict,
// word and bin is the whole check's.
TEST(FormDecoderTest, FormsDecodedOnFromTheOneBeforeAsFromScratch) {
  std::mt19937 random(26);
  const std::string letters = "eisatnrlocdugpmhbyfjkqvwxz-'\x81\x86\x91\x9B\xE0\xE4" "0123456789AZ\x01\xFF\xC4";
  const auto any = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  FormDecoder decoder;
  std::string before;
  bool before_decoded = false;
  for (int i = 0; i < 100000; ++i) {
    std::string word;
    for (std::size_t n = 1 + any(any(3) == 0 ? 50 : 12); word.size() < n;) word += letters[any(letters.size())];
    std::string form = EncodeWord(word);
    if (form.size() > kMaxStoredCodedLength) continue;
    if (any(4) == 0) form[any(form.size())] = static_cast<char>(any(256));  // damaged, or another word
    if (any(8) == 0 && form.size() > 1) form.pop_back();
    // The front it shares with the form before, where there is one.
    std::size_t shared = 0;
    if (before_decoded && any(3) != 0) {
      shared = std::min(before.size(), std::min<std::size_t>(form.size() - 1, any(10)));
      form = before.substr(0, shared) + form.substr(std::min(shared, form.size() - 1));
      if (form.size() > kMaxStoredCodedLength) form.resize(kMaxStoredCodedLength);
    }
    if (any(10) == 0) {
      decoder.Forget(shared);  // taken on trust: no word made
      before = form;
      continue;
    }
    ExpectAsTheWholeCheck(decoder, form, shared);
    if (HasFatalFailure()) return;
    before = form;
    before_decoded = true;
  }
}

}  // namespace
}  // namespace dictionary
