/*
 * Compares a typed sequence with the slots of the other commands and words the result for a line
 * of limited width. SequenceClashes gathers the slots as code and side, without keys or names.
 * ClashName and ClashesText look those up in the table again, so they need the table the slots
 * were found in, unchanged.
 */
#include "keyboard/sequence_clashes.h"

#include "keyboard/conflict_check.h"
#include "keyboard/key_names.h"

namespace keyboard {
namespace {

// Both ways round, since either sequence may be the longer: Ctrl-K meets Ctrl-K B, and Ctrl-Y 5
// meets Ctrl-Y.
bool Clash(const std::string& a, const std::string& b) { return Begins(a, b) || Begins(b, a); }

void AddClashes(const CommandTable& table, std::uint8_t code, const std::string& keys,
                std::vector<ClashingSlot>& clashes) {
  const CommandEntry& entry = table[code];
  if (Clash(keys, entry.primary.keys)) clashes.push_back({code, false});
  if (Clash(keys, entry.secondary.keys)) clashes.push_back({code, true});
}

std::string More(std::size_t count) {
  return count == 0 ? std::string() : " and " + std::to_string(count) + " more";
}

}  // namespace

std::vector<ClashingSlot> SequenceClashes(const CommandTable& table, std::uint8_t code,
                                          const std::string& keys) {
  std::vector<ClashingSlot> clashes;
  if (keys.empty()) return clashes;
  for (const std::uint8_t shown : DisplayOrder()) {
    if (shown != kSeparator && shown != code) AddClashes(table, shown, keys, clashes);
  }
  for (int other = 0; other <= kLastConfigurable; ++other) {
    const auto c = static_cast<std::uint8_t>(other);
    // Display position 0 picks out the codes the first loop did not reach.
    if (c != code && DisplayPosition(c) == 0) AddClashes(table, c, keys, clashes);
  }
  return clashes;
}

std::string ClashName(const CommandTable& table, ClashingSlot slot) {
  const CommandEntry& entry = table[slot.code];
  const std::string& keys = slot.secondary ? entry.secondary.keys : entry.primary.keys;
  const std::string command =
      entry.name.empty() ? "command " + std::to_string(slot.code) : entry.name;
  return KeyNames(keys) + ": " + command + (slot.secondary ? " (secondary)" : " (primary)");
}

std::string ClashesText(const CommandTable& table, const std::vector<ClashingSlot>& clashes,
                        std::size_t width) {
  if (clashes.empty()) return "free";
  std::string fitting;  // the longest run of names that fits with its rest
  std::string names;
  for (std::size_t n = 0; n < clashes.size(); ++n) {
    if (n > 0) names += ", ";
    names += ClashName(table, clashes[n]);
    const std::string text = names + More(clashes.size() - n - 1);
    // Going on cannot help: a further name adds at least 15 characters, more than the 11 of " and
    // 1 more" that it may save.
    if (text.size() > width) break;
    fitting = text;
  }
  if (!fitting.empty()) return fitting;
  // Not even one name fits whole: it is cut, the count of the rest is not.
  const std::string rest = More(clashes.size() - 1);
  // Keeps the unsigned width - rest.size() below from wrapping round.
  if (rest.size() >= width) return rest.substr(0, width);
  // Width 24 less the 11 of " and 1 more" leaves 13: "<CtrlK>S: Sav".
  return ClashName(table, clashes.front()).substr(0, width - rest.size()) + rest;
}

}  // namespace keyboard
