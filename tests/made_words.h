// Word sets made for the runs-at-once tests: distinct words from a stem, as
// a change file's lines, and the words two runs leave together.
#pragma once
#include <set>
#include <string>

namespace made_words {

using Words = std::set<std::string>;

// n words of small letters, all starting with the stem.
inline Words Made(const std::string& stem, int n) {
  Words words;
  for (int i = 0; i < n; ++i) {
    std::string w = stem;
    for (int v = i; w.size() < stem.size() + 3; v /= 26) w += static_cast<char>('a' + v % 26);
    words.insert(w);
  }
  return words;
}

inline std::string Lines(const Words& words, const std::string& line_end = "\n") {
  std::string text;
  for (const std::string& w : words) text += w + line_end;
  return text;
}

inline Words Union(Words a, const Words& b) {
  a.insert(b.begin(), b.end());
  return a;
}

}  // namespace made_words
