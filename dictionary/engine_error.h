// What went wrong below the programs, handed back to the caller instead of
// ending the process: each program's front end words it for its users.
#pragma once
#include <cstdint>
#include <string>

namespace dictionary {

struct DictDamage;

struct EngineError {
  enum class Kind {
    kRead,             // a file that cannot be opened or read (code)
    kWrite,            // a write, seek or close that failed (code)
    kNotADictionary,   // the header is not a main dictionary's
    kDamaged,          // the bytes at offset do not hold what they must (what)
    kInUse,            // another run held the file's lock past the wait
    kUnknownLanguage,  // file holds the name the user gave a language
  };
  Kind kind = Kind::kRead;
  std::string file;
  int code = 0;  // the system's error number; 0 where it gave none
  std::uint64_t offset = 0;
  std::string what;

  static EngineError Read(std::string file, int code);
  static EngineError Write(std::string file, int code);
  // kNotADictionary or kDamaged, as the damage says.
  static EngineError Damage(std::string file, const DictDamage& damage);
};

}  // namespace dictionary
