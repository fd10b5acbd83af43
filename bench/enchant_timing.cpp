// Times an Enchant dictionary as a program meets it: the request of the
// dictionary, then the check of each word of a list, many times over.
// usage: enchant_timing TAG WORDLIST ROUNDS [PROVIDER.so]
// With a provider named, its own check is timed too, called straight, as
// Enchant calls it after its own work on the word.
#include <dlfcn.h>
#include <enchant-provider.h>
#include <enchant.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Reads the non-empty lines of the list, asks a new broker for the dictionary, then makes whole
// passes over the words, keeping one time per pass so that a median and a spread can be printed.
// The broker and its dictionary are freed before the optional provider is loaded by hand and the
// same passes run on a dictionary it gives directly. Exits with 2 for a wrong argument count and 1
// when a dictionary or the provider cannot be had.
int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: enchant_timing TAG WORDLIST ROUNDS [PROVIDER.so]\n");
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
  // The clock started before enchant_broker_init, so this figure covers setting up the broker as
  // well as the request.
  const double request_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (dict == nullptr) {
    std::fprintf(stderr, "no dictionary %s: %s\n", argv[1], enchant_broker_get_error(broker));
    return 1;
  }
  std::vector<double> per_word;
  std::size_t wrong = 0;
  for (int r = 0; r < rounds; ++r) {
    const auto t = Clock::now();
    // The check gives 0 for a word it accepts, so both a positive answer (not found) and a
    // negative one (error) count here.
    for (const std::string& w : words) wrong += enchant_dict_check(dict, w.c_str(), static_cast<ssize_t>(w.size())) != 0;
    per_word.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count() / static_cast<double>(words.size()));
  }
  std::sort(per_word.begin(), per_word.end());
  // The times are sorted, so the middle one is the median: index 2 of 5 rounds, and the upper of
  // the two middle ones for 4. The count ran over every round, so 30 over 10 rounds prints as 3.
  std::printf("%s: request_dict %.1f ms; check %.3f us a word (%.3f-%.3f), %zu of %zu words misspelt\n",
              argv[1], request_ms,
              per_word[per_word.size() / 2], per_word.front(), per_word.back(), wrong / rounds, words.size());
  enchant_broker_free_dict(broker, dict);
  enchant_broker_free(broker);
  if (argc == 5) {
    void* module = dlopen(argv[4], RTLD_NOW | RTLD_LOCAL);
    // A failed dlopen and a missing symbol both leave init null, so one test below covers them.
    auto* init = module != nullptr ? reinterpret_cast<EnchantProvider* (*)()>(dlsym(module, "init_enchant_provider"))
                                   : nullptr;
    if (init == nullptr) {
      std::fprintf(stderr, "cannot load %s\n", argv[4]);
      return 1;
    }
    EnchantProvider* provider = init();
    EnchantDict* own = provider->request_dict(provider, argv[1]);
    if (own == nullptr) return 1;
    std::vector<double> direct;
    for (int r = 0; r < rounds; ++r) {
      const auto t = Clock::now();
      for (const std::string& w : words) own->check(own, w.c_str(), w.size());
      direct.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count() / static_cast<double>(words.size()));
    }
    std::sort(direct.begin(), direct.end());
    std::printf("  the provider's own check, called straight: %.3f us a word (%.3f-%.3f)\n",
                direct[direct.size() / 2], direct.front(), direct.back());
    // The dictionary goes back to the provider that made it, while that provider still exists.
    provider->dispose_dict(provider, own);
    provider->dispose(provider);
  }
  return 0;
}
