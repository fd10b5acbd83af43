#include "spelling/compound_words.h"

#include <array>
#include <cstdint>

#include "dictionary_change/word_normalisation.h"

namespace dictionary_tool {
namespace {

class Splitter {
 public:
  Splitter(std::string_view word, const suggest::CompoundRules& rules, const HoldsFolded& holds)
      : word_(word), rules_(rules), holds_(holds) {}

  // From `start` on, in at most `parts` parts.
  bool From(std::size_t start, std::size_t parts) {
    // A place already found not to split in this many parts or more.
    if (failed_[start] >= parts) return false;
    const std::size_t n = word_.size(), shortest = rules_.shortest_part;
    for (std::size_t end = n - shortest; end >= start + shortest; --end) {
      const std::string_view head = word_.substr(start, end - start);
      if (!holds_(head)) continue;
      if (Rest(end, "", parts, head)) return true;
      for (const std::string_view link : rules_.linking) {
        // A part ending in the linking letter already is that part with it
        // (tegns + ..., not tegns + -s- + ...).
        if (head.back() == link.front()) continue;
        if (word_.substr(end, link.size()) == link && Rest(end + link.size(), link, parts, head)) return true;
      }
    }
    failed_[start] = static_cast<std::uint8_t>(parts);
    return false;
  }

  CompoundSplit Split() const { return split_; }

 private:
  // The rest of the word from `from` on, after `head` and `link`.
  bool Rest(std::size_t from, std::string_view link, std::size_t parts, std::string_view head) {
    if (word_.size() - from < rules_.shortest_part) return false;
    const std::size_t mark = split_.parts.size();
    split_.parts.emplace_back(head);
    split_.linking.push_back(false);
    if (!link.empty()) {
      split_.parts.emplace_back(link);
      split_.linking.push_back(true);
    }
    const std::string_view last = word_.substr(from);
    if (holds_(last)) {
      split_.parts.emplace_back(last);
      split_.linking.push_back(false);
      return true;
    }
    if (parts > 2 && From(from, parts - 1)) return true;
    split_.parts.resize(mark);
    split_.linking.resize(mark);
    return false;
  }

  std::string_view word_;
  const suggest::CompoundRules& rules_;
  const HoldsFolded& holds_;
  std::array<std::uint8_t, dictionary_change::kLineCharacters + 1> failed_{};
  CompoundSplit split_;
};

}  // namespace

std::optional<CompoundSplit> SplitCompound(std::string_view folded, const suggest::CompoundRules& rules,
                                           const HoldsFolded& holds) {
  if (rules.most_parts < 2 || rules.shortest_part == 0 || folded.size() > dictionary_change::kLineCharacters ||
      folded.size() < 2 * rules.shortest_part)
    return std::nullopt;
  Splitter splitter(folded, rules, holds);
  if (!splitter.From(0, rules.most_parts)) return std::nullopt;
  return splitter.Split();
}

}  // namespace dictionary_tool
