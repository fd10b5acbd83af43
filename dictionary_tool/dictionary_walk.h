// A main dictionary read whole from memory and checked for everything its
// readers rely on: the header, directory offsets that lie in the data area
// and in bin order, chains that end, records that fit, coded forms in order
// that decode to words of their own bin. The first problem is told with its
// byte offset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dictionary_tool {

struct WalkProblem {
  std::uint64_t offset = 0;
  std::string what;
  bool not_a_dictionary = false;  // the header is not a main dictionary's
};

struct WalkResult {
  bool ok = true;
  WalkProblem problem;
  std::uint64_t words = 0;
};

// True when the bytes start with a main dictionary's 64-byte header; else
// the offset of the first byte that differs.
bool HasMainHeader(std::string_view bytes, std::uint64_t* differs_at = nullptr);

// Each word in file order: its bin (the chain it stands in), its coded form
// and the word it decodes to.
using WordVisitor = std::function<void(int bin, std::string_view coded, std::string_view word)>;

// Checks the whole file; the visitor (when given) sees every word up to the
// first problem.
WalkResult WalkDictionary(std::string_view bytes, const WordVisitor& visit = nullptr);

}  // namespace dictionary_tool
