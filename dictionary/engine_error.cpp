/*
 * Builds the error values for failed reads, failed writes and damaged dictionaries; fields a
 * factory does not set keep their defaults.
 */
#include "dictionary/engine_error.h"

#include <utility>

#include "dictionary/main_dict_decoder.h"

namespace dictionary {

EngineError EngineError::Read(std::string file, int code) {
  EngineError e;
  e.kind = Kind::kRead;
  e.file = std::move(file);
  e.code = code;
  return e;
}

EngineError EngineError::Write(std::string file, int code) {
  EngineError e = Read(std::move(file), code);
  e.kind = Kind::kWrite;
  return e;
}

EngineError EngineError::Damage(std::string file, const DictDamage& damage) {
  EngineError e;
  // Offset and text are copied below for either kind, so a wrong header still tells where it first
  // differs.
  e.kind = damage.not_a_dictionary ? Kind::kNotADictionary : Kind::kDamaged;
  e.file = std::move(file);
  e.offset = damage.offset;
  e.what = damage.what;
  return e;
}

}  // namespace dictionary
