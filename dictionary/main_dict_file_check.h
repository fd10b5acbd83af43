// A main dictionary file checked whole, from an open file, before a run
// takes its words. The reader that takes them forgives damage (a record cut
// short ends its chain, the header is not compared, a directory entry past
// the end names no chain): a run that wrote what it read would drop every
// word past the damage that the file still holds.
#pragma once
#include <cstdint>

#include "dictionary/main_dict_decoder.h"
#include "pc/files.h"

namespace dictionary {

struct MainDictFileCheck {
  // The error number of the read (ENOMEM when the file does not fit in
  // memory); the check has then not been made.
  int io_code = 0;
  bool sound = true;
  DictDamage damage;  // where sound is false
  std::uint64_t words = 0;
};

// Reads the file from its start; the file's position is left anywhere. A
// file of 0 bytes is a sound dictionary without words.
MainDictFileCheck CheckMainDictFile(pc::File& file);

}  // namespace dictionary
