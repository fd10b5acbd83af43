// Times an Enchant dictionary as a program meets it: the request of the
// dictionary, then the check of each word of a list, many times over.
// usage: enchant_timing TAG WORDLIST ROUNDS
#include <enchant.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: enchant_timing TAG WORDLIST ROUNDS\n");
    return 2;
  }
  std::vector<std::string> words;
  std::ifstream in(argv[2]);
  for (std::string w; std::getline(in, w);)
    if (!w.empty()) words.push_back(w);
  const int rounds = std::stoi(argv[3]);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  EnchantBroker* broker = enchant_broker_init();
  EnchantDict* dict = enchant_broker_request_dict(broker, argv[1]);
  const double request_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (dict == nullptr) {
    std::fprintf(stderr, "no dictionary %s: %s\n", argv[1], enchant_broker_get_error(broker));
    return 1;
  }
  std::vector<double> per_word;
  std::size_t wrong = 0;
  for (int r = 0; r < rounds; ++r) {
    const auto t = Clock::now();
    for (const std::string& w : words) wrong += enchant_dict_check(dict, w.c_str(), static_cast<ssize_t>(w.size())) != 0;
    per_word.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count() / words.size());
  }
  std::sort(per_word.begin(), per_word.end());
  std::printf("%s: request_dict %.1f ms; check %.3f us a word (%.3f-%.3f), %zu of %zu words misspelt\n",
              enchant_dict_get_extra_word_characters(dict) != nullptr ? argv[1] : argv[1], request_ms,
              per_word[per_word.size() / 2], per_word.front(), per_word.back(), wrong / rounds, words.size());
  enchant_broker_free_dict(broker, dict);
  enchant_broker_free(broker);
  return 0;
}
