// enchant_remove TAG WORD: the word removed from the dictionary through
// Enchant, as a program's "remove from dictionary" does (Enchant hands it to
// the provider's exclude).
#include <enchant.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  EnchantBroker* broker = enchant_broker_init();
  EnchantDict* dict = enchant_broker_request_dict(broker, argv[1]);
  if (dict == nullptr) {
    std::fprintf(stderr, "%s\n", enchant_broker_get_error(broker));
    return 1;
  }
  enchant_dict_remove(dict, argv[2], static_cast<ssize_t>(std::strlen(argv[2])));
  const char* error = enchant_dict_get_error(dict);
  if (error != nullptr) std::fprintf(stderr, "%s\n", error);
  enchant_broker_free_dict(broker, dict);
  enchant_broker_free(broker);
  return error == nullptr ? 0 : 1;
}
